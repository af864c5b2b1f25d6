#pragma once
// Scene references: "@id" names an object by its scene-local id. A field of type
// Ref<GameObject> takes that object; a field of type Ref<SomeComponent> takes the first
// component of that type on it. Resolved after every object of the file exists.
#include "engine/runtime/field_codec.h"
#include "engine/runtime/game_object.h"

namespace engine {

namespace detail {
// Resolves "@id" to an object, or fails with a message naming the id.
bool ResolveRefString(const nlohmann::json& j, std::string& id, std::string& err);
GameObject* FindReferenced(LoadContext& ctx, const std::string& prefix, const std::string& id);
}  // namespace detail

template <class T>
  requires std::is_base_of_v<Object, T>
struct FieldCodec<Ref<T>> {
  static const char* Name() { return "reference"; }
  static bool Decode(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    std::string id;
    if (!detail::ResolveRefString(j, id, err)) return false;
    if (!ctx.findId) {
      err = "references are only allowed in scene files";
      return false;
    }
    Ref<T>* slot = &out;
    std::string prefix = ctx.idPrefix;
    ctx.Defer([slot, id, prefix, &ctx](std::string& e) {
      GameObject* o = detail::FindReferenced(ctx, prefix, id);
      if (!o) {
        e = "reference to missing object '@" + id + "'";
        return false;
      }
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = o;
      } else {
        T* c = o->template GetComponent<T>();
        if (!c) {
          e = "object '@" + id + "' has no component of the referenced type";
          return false;
        }
        *slot = c;
      }
      return true;
    });
    return true;
  }
};

}  // namespace engine
