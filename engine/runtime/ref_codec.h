#pragma once
// Scene references: "@id" names an object by its scene-local id. A field of type
// Ref<GameObject> takes that object; a field of type Ref<SomeComponent> takes the first
// component of that type on it, or the n-th (from 0) with {"object": "@id", "index": n}.
// Resolved after every object of the file exists; the fix-up belongs to the setting being
// decoded, so decoding that setting again (an override) replaces it (LoadContext).
#include <algorithm>

#include "engine/runtime/field_codec.h"
#include "engine/runtime/game_object.h"

namespace engine {

namespace detail {
// Resolves "@id" to an object, or fails with a message naming the id.
bool ResolveRefString(const nlohmann::json& j, std::string& id, std::string& err);
GameObject* FindReferenced(LoadContext& ctx, const std::string& prefix, const std::string& id);
// "@id" through the context's id table, or false naming the object.
bool EncodeObjectRef(const GameObject* o, nlohmann::json& out, EncodeContext& ctx, std::string& err);
}  // namespace detail

template <class T>
  requires std::is_base_of_v<Object, T>
struct FieldCodec<Ref<T>> {
  static constexpr bool kComponent = !std::is_same_v<T, GameObject> && !std::is_same_v<T, Object>;
  static const char* Name() { return "reference"; }
  static bool Decode(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    std::string id;
    long long index = 0;
    if (kComponent && j.is_object()) {
      for (auto& [k, v] : j.items())
        if (k != "object" && k != "index") {
          err = "unknown key '" + k + "' in a component reference {\"object\": \"@id\", \"index\": n}";
          return false;
        }
      if (!j.contains("object")) return detail::Fail(err, "a component reference {\"object\": \"@id\", \"index\": n}", j);
      if (j.contains("index")) {
        if (!j["index"].is_number_integer() || j["index"].get<long long>() < 0 || j["index"].get<long long>() > 1000000)
          return detail::Fail(err, "a component index of 0 or more", j["index"]);
        index = j["index"].get<long long>();
      }
      if (!detail::ResolveRefString(j["object"], id, err)) return false;
    } else if (!detail::ResolveRefString(j, id, err)) {
      return false;
    }
    if (!ctx.findId) {
      err = "references are only allowed in scene files";
      return false;
    }
    Ref<T>* slot = &out;
    std::string prefix = ctx.idPrefix;
    ctx.Defer([slot, id, index, prefix, &ctx](std::string& e) {
      GameObject* o = detail::FindReferenced(ctx, prefix, id);
      if (!o) {
        e = "reference to missing object '@" + id + "'";
        return false;
      }
      if constexpr (!kComponent) {
        *slot = o;
      } else {
        auto all = o->template GetComponents<T>();
        if (static_cast<size_t>(index) >= all.size()) {
          e = all.empty() ? "object '@" + id + "' has no component of the referenced type"
                          : "object '@" + id + "' has " + std::to_string(all.size()) +
                                " components of the referenced type, not " + std::to_string(index + 1);
          return false;
        }
        *slot = all[static_cast<size_t>(index)];
      }
      return true;
    });
    return true;
  }
  static bool Encode(const Ref<T>& v, nlohmann::json& out, EncodeContext& ctx, std::string& err) {
    T* t = v.get();
    if (!t) {
      out = nullptr;
      return true;
    }
    if constexpr (!kComponent) {
      const GameObject* o = dynamic_cast<const GameObject*>(static_cast<const Object*>(t));
      if (!o) {
        err = "a reference to something other than an object cannot be written";
        return false;
      }
      return detail::EncodeObjectRef(o, out, ctx, err);
    } else {
      const GameObject& o = t->gameObject();
      if (!detail::EncodeObjectRef(&o, out, ctx, err)) return false;
      auto all = o.template GetComponents<T>();
      size_t index = static_cast<size_t>(std::find(all.begin(), all.end(), t) - all.begin());
      if (index > 0) out = nlohmann::json{{"object", out}, {"index", index}};
      return true;
    }
  }
};

}  // namespace engine
