#pragma once
// A scene event: an ordered list of handlers bound in the scene (object, operation, typed
// arguments) plus handlers added from code. Raising one without handlers does nothing.
// Scene JSON: [{"target": "@id", "op": "NextLevel", "args": [..], "component": "LevelManager"}]
// ("component" is optional: the first component of the object with that operation is used).
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/game_object.h"

namespace engine {

class SceneEvent {
 public:
  struct Binding {
    Ref<GameObject> target;
    std::string component;  // type name, or empty for the first one with the operation
    std::string operation;
    nlohmann::json args = nlohmann::json::array();
  };

  void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
  int AddListener(std::function<void()> f);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  bool empty() const { return bindings_.empty() && listeners_.empty(); }
  const std::vector<Binding>& bindings() const { return bindings_; }

  // Bound handlers first (in scene order), then code listeners (in the order added).
  // A handler whose target is gone is skipped; a failing one is logged.
  void Invoke() const;

 private:
  friend struct FieldCodec<SceneEvent>;
  std::vector<Binding> bindings_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

// Calls `operation` by name on `target`: on the named component type, or on the first
// component that has it. False with `err` when nothing has it or the arguments do not fit.
bool CallOperation(GameObject& target, const std::string& component, const std::string& operation,
                   const nlohmann::json& args, std::string& err);

template <>
struct FieldCodec<SceneEvent> {
  static const char* Name() { return "event bindings"; }
  static bool Decode(const nlohmann::json& j, SceneEvent& out, LoadContext& ctx, std::string& err);
};

}  // namespace engine
