#pragma once
// The trace: typed events for scenario runs and tests, written as JSON Lines.
// Guarantee: when nobody listens, emitting costs one branch (the event builder is not called).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
 public:
  using Listener = std::function<void(const nlohmann::json&)>;

  bool Enabled() const { return !listeners_.empty(); }
  int AddListener(Listener l);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }

  // `build` fills the event's fields; "type", "frame" and "t" are added here.
  template <class Build>
  void Emit(const char* type, Build&& build) {
    if (listeners_.empty()) return;
    nlohmann::json e = nlohmann::json::object();
    e["type"] = type;
    build(e);
    Dispatch(std::move(e));
  }
  void Emit(const char* type) {
    Emit(type, [](nlohmann::json&) {});
  }

  // Frame count and game time stamped on each event; set by the engine loop.
  void SetClock(long frame, double time) { frame_ = frame; time_ = time; }

 private:
  void Dispatch(nlohmann::json e);
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
  long frame_ = 0;
  double time_ = 0;
};

}  // namespace engine
