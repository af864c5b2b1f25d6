#pragma once
// The type registry: every component type registers its settings (name -> field, with a
// codec that reads it from scene JSON and writes it back) and its operations callable by
// name. Scene loading, scene events, calls scheduled by name and host messages all go
// through it; game code never parses JSON for its settings.
//
// Settings are described with one builder, `FieldsOf`, shared by component types and by
// plain records held in settings (engine/runtime/record.h), so a record nested in a
// component is described exactly like the component.
//
// Operations take zero or more arguments of setting types; an argument that is a scene
// object or component (`Camera*`, `Collider&`) is bound as a reference. Each operation
// keeps its parameter types, so a scene event's bindings are checked when the scene loads.
//
// Registration is lazy: each translation unit adds a builder function at static-init time and
// the type is built on first lookup, so a derived type may copy its base's fields whatever
// the order of static initialisation.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/field_codec.h"
#include "engine/runtime/object.h"

namespace engine {

class Component;

// One setting of a component or record; `object` points at the component or record itself.
struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<bool(void* object, const nlohmann::json&, LoadContext&, std::string& err)> set;
  // Empty when the setting's type cannot be written back.
  std::function<bool(const void* object, nlohmann::json&, EncodeContext&, std::string& err)> get;
  // Where the setting is stored (a decode of it owns the fix-ups it leaves).
  std::function<const void*(const void* object)> address;
};

struct OperationInfo {
  std::string name;
  int arity = 0;
  std::vector<std::type_index> params;  // parameter types without reference or const
  std::vector<std::string> paramNames;  // for messages
  // args is a JSON array with `arity` values, read without references (host messages,
  // calls by name).
  std::function<bool(Component&, const nlohmann::json& args, std::string& err)> call;
  // Reads fixed arguments for a binding (references allowed, resolved with the load).
  std::function<bool(const nlohmann::json& args, LoadContext& ctx, std::function<void(Component&)>& out,
                     std::string& err)>
      bind;
  // Calls with `args[i]` pointing at a value of exactly `params[i]`.
  std::function<void(Component&, void* const* args)> invoke;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  // The component as the object its fields were described on.
  std::function<void*(Component&)> self;
  std::vector<FieldInfo> fields;
  std::map<std::string, OperationInfo> operations;

  const FieldInfo* FindField(const std::string& n) const;
  const OperationInfo* FindOperation(const std::string& n) const;
};

namespace detail {
std::string Demangle(const char* name);

// A name for error messages: the codec's, else the C++ one.
template <class V>
std::string TypeLabel() {
  if constexpr (requires { FieldCodec<V>::Name(); }) return std::string(FieldCodec<V>::Name());
  else return Demangle(typeid(V).name());
}

// How an operation argument of type V is kept in a binding: scene objects and components
// as weak references, everything else by value.
template <class V>
struct ArgSlot {
  using Store = V;
  static constexpr bool kDecodable = Decodable<V>;
  static bool Decode(const nlohmann::json& j, Store& s, LoadContext& ctx, std::string& err) {
    if constexpr (kDecodable) return FieldCodec<V>::Decode(j, s, ctx, err);
    err = "an argument of type " + TypeLabel<V>() + " cannot be given in a scene";
    return false;
  }
  static V& Get(Store& s) { return s; }
  static bool Ready(const Store&) { return true; }
};
template <class T>
  requires std::is_base_of_v<Object, T>
struct ArgSlot<T*> {
  using Store = Ref<T>;
  static constexpr bool kDecodable = true;
  static bool Decode(const nlohmann::json& j, Store& s, LoadContext& ctx, std::string& err) {
    return FieldCodec<Ref<T>>::Decode(j, s, ctx, err);
  }
  static T* Get(Store& s) { return s.get(); }
  static bool Ready(const Store&) { return true; }
};
template <class T>
  requires std::is_base_of_v<Object, T>
struct ArgSlot<T> {
  using Store = Ref<T>;
  static constexpr bool kDecodable = true;
  static bool Decode(const nlohmann::json& j, Store& s, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
      err = "expected a reference, got null";
      return false;
    }
    return FieldCodec<Ref<T>>::Decode(j, s, ctx, err);
  }
  static T& Get(Store& s) { return *s.get(); }
  static bool Ready(const Store& s) { return static_cast<bool>(s); }
};

template <class C, class... A, size_t... I>
bool DecodeArgs(const nlohmann::json& args, std::tuple<typename ArgSlot<std::decay_t<A>>::Store...>& store,
                LoadContext& ctx, std::string& err, std::index_sequence<I...>) {
  // A lone argument needs no number in the message.
  [[maybe_unused]] auto numbered = [&err](size_t i) {
    if (sizeof...(A) > 1) err = "argument " + std::to_string(i + 1) + ": " + err;
    return false;
  };
  bool ok = true;
  ((ok = ok && (ArgSlot<std::decay_t<A>>::Decode(args[I], std::get<I>(store), ctx, err) || numbered(I))), ...);
  return ok;
}
template <class C, class... A, size_t... I>
void CallStored(C& c, void (C::*fn)(A...), std::tuple<typename ArgSlot<std::decay_t<A>>::Store...>& store,
                std::index_sequence<I...>) {
  if (!(ArgSlot<std::decay_t<A>>::Ready(std::get<I>(store)) && ...)) return;  // a referenced object is gone
  (c.*fn)(ArgSlot<std::decay_t<A>>::Get(std::get<I>(store))...);
}
template <class C, class... A, size_t... I>
void CallRaw(C& c, void (C::*fn)(A...), void* const* args, std::index_sequence<I...>) {
  (c.*fn)(*static_cast<std::decay_t<A>*>(args[I])...);
}
}  // namespace detail

// Describes the settings of T (a component or a record). `Self` is the concrete builder,
// so calls chain: t.Field(..).Field(..).Op(..).
template <class T, class Self>
class FieldsOf {
 public:
  explicit FieldsOf(std::vector<FieldInfo>& fields) : fields_(fields) {}

  template <class F>
  Self& Field(const char* name, F T::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<F>::Name();
    f.set = [member](void* o, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
      return FieldCodec<F>::Decode(j, static_cast<T*>(o)->*member, ctx, err);
    };
    if constexpr (Encodable<F>)
      f.get = [member](const void* o, nlohmann::json& j, EncodeContext& ctx, std::string& err) {
        return FieldCodec<F>::Encode(static_cast<const T*>(o)->*member, j, ctx, err);
      };
    f.address = [member](const void* o) -> const void* { return &(static_cast<const T*>(o)->*member); };
    fields_.push_back(std::move(f));
    return static_cast<Self&>(*this);
  }

 protected:
  std::vector<FieldInfo>& fields_;
};

template <class C>
class TypeBuilder : public FieldsOf<C, TypeBuilder<C>> {
 public:
  explicit TypeBuilder(TypeInfo& info) : FieldsOf<C, TypeBuilder<C>>(info.fields), info_(info) {}

  template <class... A>
  TypeBuilder& Op(const char* name, void (C::*fn)(A...)) {
    using Store = std::tuple<typename detail::ArgSlot<std::decay_t<A>>::Store...>;
    constexpr size_t N = sizeof...(A);
    OperationInfo op;
    op.name = name;
    op.arity = static_cast<int>(N);
    op.params = {std::type_index(typeid(std::decay_t<A>))...};
    op.paramNames = {detail::TypeLabel<std::decay_t<A>>()...};
    auto arityError = [](const nlohmann::json& args, std::string& err) {
      if (args.is_array() && args.size() == N) return false;
      err = N == 0 ? std::string("expected no arguments")
                   : "expected " + std::to_string(N) + (N == 1 ? " argument" : " arguments");
      return true;
    };
    op.call = [fn, arityError](Component& c, const nlohmann::json& args, std::string& err) {
      // Host messages and calls by name: at least the arguments needed, extra ones unread.
      if (N > 0 && (!args.is_array() || args.size() < N)) return !arityError(nlohmann::json(), err);
      Store store;
      LoadContext none;
      if (!detail::DecodeArgs<C, A...>(args, store, none, err, std::index_sequence_for<A...>{})) return false;
      detail::CallStored(static_cast<C&>(c), fn, store, std::index_sequence_for<A...>{});
      return true;
    };
    op.bind = [fn, arityError](const nlohmann::json& args, LoadContext& ctx, std::function<void(Component&)>& out,
                               std::string& err) {
      if (arityError(args, err)) return false;
      // Shared: deferred references write into it until the load finishes.
      auto store = std::make_shared<Store>();
      if (!detail::DecodeArgs<C, A...>(args, *store, ctx, err, std::index_sequence_for<A...>{})) return false;
      out = [fn, store](Component& c) {
        detail::CallStored(static_cast<C&>(c), fn, *store, std::index_sequence_for<A...>{});
      };
      return true;
    };
    op.invoke = [fn](Component& c, void* const* args) {
      detail::CallRaw(static_cast<C&>(c), fn, args, std::index_sequence_for<A...>{});
    };
    info_.operations[name] = std::move(op);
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
      info.self = [](Component& c) -> void* { return static_cast<C*>(&c); };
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
    // The base's fields see a B: adjust the pointer on the way in.
    auto toBase = [](const void* o) -> const void* { return static_cast<const B*>(static_cast<const C*>(o)); };
    for (const FieldInfo& f : b->fields) {
      FieldInfo g = f;
      g.set = [s = f.set, toBase](void* o, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        return s(const_cast<void*>(toBase(o)), j, ctx, err);
      };
      if (f.get)
        g.get = [s = f.get, toBase](const void* o, nlohmann::json& j, EncodeContext& ctx, std::string& err) {
          return s(toBase(o), j, ctx, err);
        };
      g.address = [s = f.address, toBase](const void* o) { return s(toBase(o)); };
      this->fields_.push_back(std::move(g));
    }
    for (const auto& [n, op] : b->operations) info_.operations.emplace(n, op);
  }
  return *this;
}

// Writes every setting of `c` that can be written; false with `err` naming the setting.
bool EncodeSettings(const Component& c, nlohmann::json& out, EncodeContext& ctx, std::string& err);
// Reads settings onto `c` outside a scene load (no references); false with `err`.
bool DecodeSettings(Component& c, const nlohmann::json& settings, std::string& err);

}  // namespace engine

// Registers a component type under its class name. Use at namespace scope in the type's .cpp:
//   ENGINE_COMPONENT(Lock) { t.Field("speed", &Lock::speed).Op("Open", &Lock::Open); }
#define ENGINE_COMPONENT(Type)                                                                   \
  static void EngineRegister_##Type(::engine::TypeBuilder<Type>& t);                            \
  [[maybe_unused]] static const bool engine_registered_##Type =                                 \
      ::engine::TypeRegistry::Get().Add<Type>(#Type, &EngineRegister_##Type);                    \
  static void EngineRegister_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& t)
