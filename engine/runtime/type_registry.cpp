#include "engine/runtime/type_registry.h"

#include <stdexcept>

#include "engine/runtime/component.h"

namespace engine {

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
  for (auto& [n, p] : pending_) out.push_back(n);
  return out;
}

}  // namespace engine
