/*
 * Connects events described in scene JSON to named operations on components. DecodeBindings checks
 * the shape of each entry at once and defers the rest, because targets may not exist yet; the
 * deferred step finds the object and has CheckBinding pick the component, the operation and any
 * fixed arguments. CallBinding later uses those stored results without searching again.
 * EncodeBindings writes the entries back, and CallOperation does the same lookup for a single
 * direct call.
 */
#include "engine/runtime/scene_event.h"

#include "engine/runtime/log.h"

namespace engine {

namespace {

// Gives "(int, float)" for two names and "()" for none.
std::string List(const std::vector<std::string>& names) {
  std::string s = "(";
  for (size_t i = 0; i < names.size(); ++i) s += (i ? ", " : "") + names[i];
  return s + ")";
}

// The component of `o` that has the operation, and the operation.
bool FindOperation(GameObject& o, const std::string& component, const std::string& operation, Component*& comp,
                   const OperationInfo*& op, std::string& err) {
  // Tracks which message fits on failure: with no component named there is no type to miss, so
  // only the operation can be reported.
  bool typeSeen = component.empty();
  for (auto& c : o.components()) {
    const TypeInfo* t = c->type();
    // Destroyed components and those without type information are skipped. With no component name
    // given, the first one in the object's order that has the operation wins.
    if (!t || c->destroyed() || (!component.empty() && t->name != component)) continue;
    typeSeen = true;
    if (const OperationInfo* found = t->FindOperation(operation)) {
      comp = c.get();
      op = found;
      return true;
    }
  }
  err = !typeSeen ? "object '" + o.name() + "' has no component '" + component + "'"
                  : "no component of '" + o.name() + "' has an operation '" + operation + "'";
  return false;
}

}  // namespace

// Needs b.target to be set already. Fills in the component and operation, then settles where the
// arguments come from: the fixed list in the scene, or the event itself.
bool detail::CheckBinding(SceneBinding& b, const EventSignature& sig, LoadContext& ctx, std::string& err) {
  GameObject* o = b.target.get();
  if (!o) {
    err = "the target is gone";
    return false;
  }
  Component* comp = nullptr;
  const OperationInfo* op = nullptr;
  if (!FindOperation(*o, b.component, b.operation, comp, op, err)) return false;
  b.resolved = comp;
  b.op = op;
  std::string what = "operation '" + b.operation + "' takes " + List(op->paramNames);
  // Null means that no "args" key was given; an empty list is not null and is still bound as a
  // fixed call.
  if (!b.args.is_null()) {
    std::string e;
    if (!op->bind(b.args, ctx, b.fixedCall, e)) {
      err = what + ": " + e;
      return false;
    }
    return true;
  }
  // An operation without parameters fits any event. Otherwise the parameter lists must be equal:
  // one taking a single int is refused for an event that passes an int and a float.
  if (op->arity == 0 || op->params == sig.params) return true;
  err = what + " but the event passes " + List(sig.names) + "; give fixed \"args\"";
  return false;
}

// Does nothing, without an error, when the target or component has gone since loading. Fixed
// arguments take precedence over those of the event.
void detail::CallBinding(const SceneBinding& b, void* const* args) {
  Component* c = b.resolved.get();
  if (!c || !b.target || c->destroyed() || !b.op) return;
  if (b.fixedCall) b.fixedCall(*c);
  else b.op->invoke(*c, args);
}

bool detail::DecodeBindings(const nlohmann::json& j, std::vector<std::shared_ptr<SceneBinding>>& out,
                            const EventSignature& sig, LoadContext& ctx, std::string& err) {
  if (!j.is_array()) return detail::Fail(err, "a list of bindings", j);
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& b = j[i];
    std::string at = "binding " + std::to_string(i) + ": ";
    if (!b.is_object() || !b.contains("target") || !b.contains("op") || !b["op"].is_string()) {
      err = at + "expected {\"target\": \"@id\", \"op\": \"Operation\", \"args\": [...]}";
      return false;
    }
    // Unknown keys are refused, so a misspelt optional key such as "arg" is reported instead of
    // being ignored.
    for (auto& [k, v] : b.items())
      if (k != "target" && k != "op" && k != "args" && k != "component") {
        err = at + "unknown key '" + k + "'";
        return false;
      }
    auto bind = std::make_shared<SceneBinding>();
    bind->operation = b["op"].get<std::string>();
    if (b.contains("component")) {
      if (!b["component"].is_string()) {
        err = at + "expected a component type name, got " + JsonTypeName(b["component"]);
        return false;
      }
      bind->component = b["component"].get<std::string>();
    }
    if (b.contains("args")) {
      if (!b["args"].is_array()) {
        err = at + "expected a list of arguments, got " + JsonTypeName(b["args"]);
        return false;
      }
      // The raw JSON is kept because CheckBinding binds it later and EncodeBindings writes it
      // back.
      bind->args = b["args"];
    }
    std::string id;
    if (!detail::ResolveRefString(b["target"], id, err)) {
      err = at + err;
      return false;
    }
    if (!ctx.findId) {
      err = "references are only allowed in scene files";
      return false;
    }
    // Added while still unresolved, which keeps the order of the JSON list; target, component and
    // operation are filled in by the fix-up.
    out.push_back(bind);
    // Copied because the context's prefix may differ by the time the fix-up runs. sig and ctx are
    // captured by reference, so both must live until then.
    std::string prefix = ctx.idPrefix;
    // The binding is shared with its fix-up, which therefore never outlives what it fills.
    ctx.Defer([bind, id, prefix, at, &sig, &ctx](std::string& e) {
      GameObject* o = detail::FindReferenced(ctx, prefix, id);
      if (!o) {
        e = at + "reference to missing object '@" + id + "'";
        return false;
      }
      bind->target = o;
      // Fixed arguments may hold references of their own: they resolve against the same ids.
      std::string savedPrefix = ctx.idPrefix, savedWhere = ctx.where;
      // Puts back the prefix this binding was decoded under, so that "@id" inside its arguments is
      // looked up like its target.
      ctx.idPrefix = prefix;
      // Cuts the trailing colon and space: "binding 2: " adds "binding 2" to the location.
      ctx.where += ": " + at.substr(0, at.size() - 2);
      bool ok = detail::CheckBinding(*bind, sig, ctx, e);
      // Restored on success and failure alike, so that later fix-ups do not inherit this binding's
      // prefix or location.
      ctx.idPrefix = savedPrefix;
      ctx.where = savedWhere;
      if (!ok) e = at + e;
      return ok;
    });
  }
  return true;
}

// Stops at the first target that cannot be written and names the binding by its index from 0.
bool detail::EncodeBindings(const std::vector<std::shared_ptr<SceneBinding>>& in, nlohmann::json& out,
                            EncodeContext& ctx, std::string& err) {
  out = nlohmann::json::array();
  for (size_t i = 0; i < in.size(); ++i) {
    const SceneBinding& b = *in[i];
    nlohmann::json j;
    if (!detail::EncodeObjectRef(b.target.get(), j["target"], ctx, err)) {
      err = "binding " + std::to_string(i) + ": " + err;
      return false;
    }
    j["op"] = b.operation;
    // Left out when the scene named none, so that reading it back repeats the same open search.
    if (!b.component.empty()) j["component"] = b.component;
    if (!b.args.is_null()) j["args"] = b.args;  // fixed arguments as they were written
    out.push_back(std::move(j));
  }
  return true;
}

// Searches anew on each call and keeps nothing. False with err set when the component or operation
// is not found; otherwise the result is that of the operation's own call with the JSON arguments.
bool CallOperation(GameObject& target, const std::string& component, const std::string& operation,
                   const nlohmann::json& args, std::string& err) {
  Component* comp = nullptr;
  const OperationInfo* op = nullptr;
  if (!FindOperation(target, component, operation, comp, op, err)) return false;
  return op->call(*comp, args, err);
}

}  // namespace engine
