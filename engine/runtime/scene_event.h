#pragma once
// A scene event: an ordered list of handlers bound in the scene plus handlers added from
// code, raised with the event's arguments: `SceneEventOf<int, GameObject*>` is raised as
// `Invoke(3, obj)`; `SceneEvent` is the one without arguments.
//
// Scene JSON, a list of bindings:
//   [{"target": "@id", "op": "SetCamera", "args": ["@cam", true]},
//    {"target": "@gate", "op": "OnTriggerEntered", "component": "Gate"}]
// A binding with "args" calls the operation with those fixed arguments (decoded to the
// operation's parameter types; references allowed). One without "args" passes the event's
// own arguments, so the operation takes none or exactly the event's argument types.
// "component" is optional: the first component of the object with that operation is used.
//
// Guarantees: every binding is checked when the scene loads (target object and component,
// operation name, argument count and types), and a bad one refuses the scene with the
// loader's error naming the file, the object and the setting. Raising one without handlers
// does nothing. Bound handlers run first (in scene order), then code listeners (in the order
// added, with the owner and ordering rules of Event). A binding whose target object or
// component is gone, or whose referenced argument is gone, is skipped.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/runtime/event.h"
#include "engine/runtime/game_object.h"

namespace engine {

namespace detail {
struct SceneBinding {
  Ref<GameObject> target;
  std::string component;  // type name, or empty for the first one with the operation
  std::string operation;
  nlohmann::json args;  // as written; null: the event's own arguments are passed
  // Filled when the binding is checked.
  Ref<Component> resolved;
  const OperationInfo* op = nullptr;
  std::function<void(Component&)> fixedCall;  // with "args"
};

struct EventSignature {
  std::vector<std::type_index> params;
  std::vector<std::string> names;
};

// Reads the binding list (targets resolved with the load, then checked against `sig`).
bool DecodeBindings(const nlohmann::json& j, std::vector<std::shared_ptr<SceneBinding>>& out,
                    const EventSignature& sig, LoadContext& ctx, std::string& err);
bool EncodeBindings(const std::vector<std::shared_ptr<SceneBinding>>& in, nlohmann::json& out, EncodeContext& ctx,
                    std::string& err);
// Checks one binding against its target's components now (bindings made in code).
bool CheckBinding(SceneBinding& b, const EventSignature& sig, LoadContext& ctx, std::string& err);
void CallBinding(const SceneBinding& b, void* const* args);

template <class... Args>
const EventSignature& SignatureOf() {
  static const EventSignature sig{{std::type_index(typeid(std::decay_t<Args>))...},
                                  {TypeLabel<std::decay_t<Args>>()...}};
  return sig;
}
}  // namespace detail

template <class... Args>
class SceneEventOf {
 public:
  using Binding = detail::SceneBinding;
  using Handler = std::function<void(Args...)>;

  int AddListener(Handler f, const Object* owner = nullptr) { return listeners_.Add(std::move(f), owner); }
  void RemoveListener(int id) { listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }
  int listenerCount() const { return listeners_.count(); }
  bool empty() const { return bindings_.empty() && listeners_.empty(); }
  size_t bindingCount() const { return bindings_.size(); }
  const Binding& binding(size_t i) const { return *bindings_[i]; }

  // Binds an operation from code, checked as a scene binding is: `args` null passes the
  // event's arguments. False with `err` when the target cannot take it.
  bool AddBinding(GameObject& target, const std::string& operation, nlohmann::json args = nullptr,
                  const std::string& component = "", std::string* err = nullptr) {
    auto b = std::make_shared<Binding>();
    b->target = &target;
    b->operation = operation;
    b->args = std::move(args);
    b->component = component;
    LoadContext none;
    std::string e;
    if (!detail::CheckBinding(*b, detail::SignatureOf<Args...>(), none, e)) {
      if (err) *err = e;
      return false;
    }
    bindings_.push_back(std::move(b));
    return true;
  }

  void Invoke(Args... args) const {
    std::array<void*, sizeof...(Args)> ptrs{const_cast<void*>(static_cast<const void*>(&args))...};
    auto bindings = bindings_;  // a handler may change the lists
    for (const auto& b : bindings) detail::CallBinding(*b, ptrs.data());
    listeners_.Raise(args...);
  }

 private:
  friend struct FieldCodec<SceneEventOf>;
  std::vector<std::shared_ptr<Binding>> bindings_;
  mutable Event<Args...> listeners_;
};

using SceneEvent = SceneEventOf<>;

template <class... Args>
struct FieldCodec<SceneEventOf<Args...>> {
  static const char* Name() { return "event bindings"; }
  static bool Decode(const nlohmann::json& j, SceneEventOf<Args...>& out, LoadContext& ctx, std::string& err) {
    // Code listeners stay; the bindings are the setting.
    return detail::DecodeBindings(j, out.bindings_, detail::SignatureOf<Args...>(), ctx, err);
  }
  static bool Encode(const SceneEventOf<Args...>& v, nlohmann::json& out, EncodeContext& ctx, std::string& err) {
    return detail::EncodeBindings(v.bindings_, out, ctx, err);
  }
};

// Calls `operation` by name on `target`: on the named component type, or on the first
// component that has it. False with `err` when nothing has it or the arguments do not fit.
bool CallOperation(GameObject& target, const std::string& component, const std::string& operation,
                   const nlohmann::json& args, std::string& err);

}  // namespace engine
