#include "engine/runtime/scene_event.h"

#include "engine/runtime/log.h"

namespace engine {

int SceneEvent::AddListener(std::function<void()> f) {
  listeners_.emplace_back(nextId_, std::move(f));
  return nextId_++;
}

void SceneEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void SceneEvent::Invoke() const {
  auto bindings = bindings_;
  auto listeners = listeners_;  // a handler may change the lists
  for (const Binding& b : bindings) {
    GameObject* o = b.target.get();
    if (!o) continue;
    std::string err;
    if (!CallOperation(*o, b.component, b.operation, b.args, err))
      Log::Error("event handler " + o->name() + "." + b.operation + ": " + err);
  }
  for (auto& [id, f] : listeners) f();
}

bool CallOperation(GameObject& target, const std::string& component, const std::string& operation,
                   const nlohmann::json& args, std::string& err) {
  for (auto& c : target.components()) {
    const TypeInfo* t = c->type();
    if (!t || (!component.empty() && t->name != component)) continue;
    if (const OperationInfo* op = t->FindOperation(operation)) return op->call(*c, args, err);
  }
  err = "no component of '" + target.name() + "' has an operation '" + operation + "'";
  return false;
}

bool FieldCodec<SceneEvent>::Decode(const nlohmann::json& j, SceneEvent& out, LoadContext& ctx,
                                    std::string& err) {
  if (!j.is_array()) return detail::Fail(err, "a list of bindings", j);
  out = SceneEvent();
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& b = j[i];
    std::string at = "binding " + std::to_string(i) + ": ";
    if (!b.is_object() || !b.contains("target") || !b.contains("op") || !b["op"].is_string()) {
      err = at + "expected {\"target\": \"@id\", \"op\": \"Operation\", \"args\": [...]}";
      return false;
    }
    SceneEvent::Binding bind;
    bind.operation = b["op"].get<std::string>();
    if (b.contains("component")) {
      if (!b["component"].is_string()) return detail::Fail(err, "a component type name", b["component"]);
      bind.component = b["component"].get<std::string>();
    }
    if (b.contains("args")) {
      if (!b["args"].is_array()) return detail::Fail(err, "a list of arguments", b["args"]);
      bind.args = b["args"];
    }
    out.AddBinding(bind);
    std::string id;
    if (!detail::ResolveRefString(b["target"], id, err)) {
      err = at + err;
      return false;
    }
    if (!ctx.findId) {
      err = "references are only allowed in scene files";
      return false;
    }
    SceneEvent* ev = &out;  // components do not move while a scene loads
    std::string prefix = ctx.idPrefix;
    ctx.Defer([ev, i, id, prefix, at, &ctx](std::string& e) {
      GameObject* o = detail::FindReferenced(ctx, prefix, id);
      if (!o) {
        e = at + "reference to missing object '@" + id + "'";
        return false;
      }
      ev->bindings_[i].target = o;
      return true;
    });
  }
  return true;
}

}  // namespace engine
