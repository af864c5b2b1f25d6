#pragma once
// Plain records held in settings (a `RayData` inside a component, a list of `UnlockStep`),
// described with the same field builder as components:
//
//   struct RayData {
//     Vec3 offset;
//     float length = 1;
//     static void Describe(engine::RecordFields<RayData>& f) {
//       f.Field("offset", &RayData::offset).Field("length", &RayData::length);
//     }
//   };
//
// Scene JSON: an object with any of the described members ({"offset": [0, 1, 0]}); members
// left out keep the record's defaults, unknown ones are refused naming the member. Records
// nest, sit in lists, and may hold references. Written back as an object of every member.
#include <string>
#include <vector>

#include "engine/runtime/type_registry.h"

namespace engine {

template <class R>
class RecordFields : public FieldsOf<R, RecordFields<R>> {
 public:
  explicit RecordFields(std::vector<FieldInfo>& fields) : FieldsOf<R, RecordFields<R>>(fields) {}
};

template <class R>
concept DescribedRecord = requires(RecordFields<R>& f) { R::Describe(f); };

namespace detail {
template <class R>
const std::vector<FieldInfo>& RecordFieldList() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> v;
    RecordFields<R> f(v);
    R::Describe(f);
    return v;
  }();
  return fields;
}
bool DecodeRecord(const std::vector<FieldInfo>& fields, const nlohmann::json& j, void* record, LoadContext& ctx,
                  std::string& err);
bool EncodeRecord(const std::vector<FieldInfo>& fields, const void* record, nlohmann::json& out, EncodeContext& ctx,
                  std::string& err);
}  // namespace detail

template <DescribedRecord R>
struct FieldCodec<R> {
  static std::string Name() { return "record"; }
  static bool Decode(const nlohmann::json& j, R& out, LoadContext& ctx, std::string& err) {
    return detail::DecodeRecord(detail::RecordFieldList<R>(), j, &out, ctx, err);
  }
  static bool Encode(const R& v, nlohmann::json& out, EncodeContext& ctx, std::string& err) {
    return detail::EncodeRecord(detail::RecordFieldList<R>(), &v, out, ctx, err);
  }
};

}  // namespace engine
