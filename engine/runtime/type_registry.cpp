/*
 * Keeps a builder for each registered component type and runs it when the type is first looked up,
 * by name or by C++ type; later lookups return the same TypeInfo. EncodeSettings and
 * DecodeSettings use its fields to move a component's settings to and from JSON, stopping at the
 * first one that fails.
 */
#include "engine/runtime/type_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/runtime/component.h"

namespace engine {

std::string detail::Demangle(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : name;
  // The demangler allocates with malloc; free also accepts the null left by a failed call.
  std::free(d);
  // The engine's own types read better without their namespace.
  for (size_t at; (at = out.find("engine::")) != std::string::npos;) out.erase(at, 8);
  return out;
}

bool EncodeSettings(const Component& c, nlohmann::json& out, EncodeContext& ctx, std::string& err) {
  const TypeInfo* t = c.type();
  if (!t) {
    err = "the component has no registered type";
    return false;
  }
  out = nlohmann::json::object();
  // The field accessors cast this void* back to the described type, so it must come from self(),
  // not straight from the Component address.
  const void* self = t->self(const_cast<Component&>(c));
  for (const FieldInfo& f : t->fields) {
    if (!f.get) {
      err = "setting '" + f.name + "': a " + f.typeName + " cannot be written";
      return false;
    }
    // Indexing creates the entry before the codec runs, so a failure leaves out partly filled.
    if (!f.get(self, out[f.name], ctx, err)) {
      err = "setting '" + f.name + "': " + err;
      return false;
    }
  }
  return true;
}

bool DecodeSettings(Component& c, const nlohmann::json& settings, std::string& err) {
  const TypeInfo* t = c.type();
  if (!t) {
    err = "the component has no registered type";
    return false;
  }
  if (!settings.is_object()) return detail::Fail(err, "an object of settings", settings);
  LoadContext none;
  void* self = t->self(c);
  // Settings absent from the JSON keep their values; those decoded before a failure stay applied.
  for (auto& [k, v] : settings.items()) {
    const FieldInfo* f = t->FindField(k);
    if (!f) {
      err = "unknown setting '" + k + "'";
      return false;
    }
    if (!f->set(self, v, none, err)) {
      err = "setting '" + k + "': " + err;
      return false;
    }
  }
  return true;
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& n) const {
  auto it = operations.find(n);
  return it == operations.end() ? nullptr : &it->second;
}

TypeRegistry& TypeRegistry::Get() {
  // Built on first use, so registrations from any translation unit's static initialisation find it
  // ready.
  static TypeRegistry r;
  return r;
}

void TypeRegistry::AddPending(Pending p) {
  byType_[p.type] = p.name;
  std::string name = p.name;
  pending_[name] = std::move(p);
}

const TypeInfo* TypeRegistry::Build(const std::string& name) {
  if (auto it = built_.find(name); it != built_.end()) return it->second.get();
  auto pit = pending_.find(name);
  if (pit == pending_.end()) return nullptr;
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = pit->second.type;
  TypeInfo* raw = info.get();
  // Stored before the builder runs, which may look up a base type and re-enter Build. The TypeInfo
  // lives on the heap, so raw stays valid as the map grows.
  built_[name] = std::move(info);
  pit->second.build(*raw);
  return raw;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) { return Build(name); }

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Build(it->second);
}

std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> out;
  // Entries stay in pending_ after being built, so this lists every registered name in sorted
  // order without building anything.
  for (auto& [n, p] : pending_) out.push_back(n);
  return out;
}

}  // namespace engine
