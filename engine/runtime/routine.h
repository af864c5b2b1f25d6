#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine.
//   co_await NextFrame{};        resumed in the routine phase of the next frame
//   co_await NextPhysicsStep{};  resumed right after the next physics step
//   co_await Seconds{0.5f};      resumed in the routine phase once 0.5 s of game time passed
// A routine runs at once, up to its first wait, when it is started. Stopping it destroys its
// frame where it stands; whatever state it changed stays as it was.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

struct NextFrame {};
struct NextPhysicsStep {};
struct Seconds {
  float value;
};

enum class WaitKind { None, Frame, PhysicsStep, Seconds };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(NextFrame) {
      wait = WaitKind::Frame;
      return {};
    }
    std::suspend_always await_transform(NextPhysicsStep) {
      wait = WaitKind::PhysicsStep;
      return {};
    }
    std::suspend_always await_transform(Seconds s) {
      wait = WaitKind::Seconds;
      seconds = s.value;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// Names one started routine; empty when none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
