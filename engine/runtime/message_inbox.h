#pragma once
// Messages from the host (another thread, another process) to scene objects: each names an
// object, an operation and a text payload.
// Guarantees: Post() is safe from any thread; Deliver() runs on the frame thread and hands over
// every message posted before it began, in the order posted; a message to an unknown object,
// one the gate refuses, or one whose operation fails is dropped with one error line; each
// message is traced as "host_in" before it is looked at.
// Assumes: the objects it delivers to are looked up by name among active ones at delivery.
// How: a mutex-guarded queue swapped out whole at delivery, so posting never waits on a
// delivery in progress; the operation is called through the type registry.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <tuple>

namespace engine {

class GameObject;
class ObjectWorld;
class Trace;

class MessageInbox {
 public:
  // Decides, before delivery, whether a message may call `operation` on `target`; it names
  // the component type that answers (empty: any). Without a gate every operation is open.
  using Gate =
      std::function<bool(GameObject& target, const std::string& operation, std::string& component, std::string& err)>;

  void Post(std::string object, std::string operation, std::string payload);
  void SetGate(Gate gate) { gate_ = std::move(gate); }
  void Deliver(const ObjectWorld& objects, Trace& trace);

 private:
  std::mutex mutex_;
  std::deque<std::tuple<std::string, std::string, std::string>> queue_;
  Gate gate_;
};

}  // namespace engine
