#pragma once
// The type registry: every component type registers its settings (name -> field, with a
// codec that reads it from scene JSON) and its operations callable by name. Scene loading,
// scene events, calls scheduled by name and host messages all go through it; game code never
// parses JSON for its settings.
//
// Registration is lazy: each translation unit adds a builder function at static-init time and
// the type is built on first lookup, so a derived type may copy its base's fields whatever
// the order of static initialisation.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/field_codec.h"

namespace engine {

class Component;

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<bool(Component&, const nlohmann::json&, LoadContext&, std::string& err)> set;
};

struct OperationInfo {
  std::string name;
  int arity = 0;
  // args is a JSON array with `arity` values.
  std::function<bool(Component&, const nlohmann::json& args, std::string& err)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::map<std::string, OperationInfo> operations;

  const FieldInfo* FindField(const std::string& n) const;
  const OperationInfo* FindOperation(const std::string& n) const;
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& Field(const char* name, F C::*member) {
    info_.fields.push_back({name, FieldCodec<F>::Name(),
                            [member](Component& c, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
                              return FieldCodec<F>::Decode(j, static_cast<C&>(c).*member, ctx, err);
                            }});
    return *this;
  }
  TypeBuilder& Op(const char* name, void (C::*fn)()) {
    info_.operations[name] = {name, 0, [fn](Component& c, const nlohmann::json&, std::string&) {
                                (static_cast<C&>(c).*fn)();
                                return true;
                              }};
    return *this;
  }
  template <class A>
  TypeBuilder& Op(const char* name, void (C::*fn)(A)) {
    using V = std::decay_t<A>;
    info_.operations[name] = {name, 1, [fn](Component& c, const nlohmann::json& args, std::string& err) {
                                V v{};
                                LoadContext none;
                                if (!args.is_array() || args.empty()) {
                                  err = "expected one argument";
                                  return false;
                                }
                                if (!FieldCodec<V>::Decode(args[0], v, none, err)) return false;
                                (static_cast<C&>(c).*fn)(v);
                                return true;
                              }};
    return *this;
  }
  // Copies the settings and operations of a registered base type.
  template <class B>
  TypeBuilder& Base();

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  template <class C>
  bool Add(const char* name, void (*build)(TypeBuilder<C>&)) {
    Pending p;
    p.name = name;
    p.type = typeid(C);
    p.build = [build](TypeInfo& info) {
      info.create = [] { return std::unique_ptr<Component>(new C()); };
      TypeBuilder<C> b(info);
      build(b);
    };
    AddPending(std::move(p));
    return true;
  }

  const TypeInfo* Find(const std::string& name);
  const TypeInfo* Find(std::type_index type);
  std::vector<std::string> Names();

 private:
  struct Pending {
    std::string name;
    std::type_index type = typeid(void);
    std::function<void(TypeInfo&)> build;
  };
  void AddPending(Pending p);
  const TypeInfo* Build(const std::string& name);

  std::map<std::string, Pending> pending_;
  std::map<std::string, std::unique_ptr<TypeInfo>> built_;
  std::map<std::type_index, std::string> byType_;
};

template <class C>
template <class B>
TypeBuilder<C>& TypeBuilder<C>::Base() {
  static_assert(std::is_base_of_v<B, C>);
  if (const TypeInfo* b = TypeRegistry::Get().Find(typeid(B))) {
    for (const FieldInfo& f : b->fields) info_.fields.push_back(f);
    for (const auto& [n, op] : b->operations) info_.operations.emplace(n, op);
  }
  return *this;
}

}  // namespace engine

// Registers a component type under its class name. Use at namespace scope in the type's .cpp:
//   ENGINE_COMPONENT(Lock) { t.Field("speed", &Lock::speed).Op("Open", &Lock::Open); }
#define ENGINE_COMPONENT(Type)                                                                   \
  static void EngineRegister_##Type(::engine::TypeBuilder<Type>& t);                            \
  [[maybe_unused]] static const bool engine_registered_##Type =                                 \
      ::engine::TypeRegistry::Get().Add<Type>(#Type, &EngineRegister_##Type);                    \
  static void EngineRegister_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& t)
