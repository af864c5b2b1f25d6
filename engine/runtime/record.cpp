/*
 * Converts between a JSON object and a struct through a list of field descriptions, without
 * knowing the struct's type: the record travels as a void pointer that is handed to each field's
 * set or get function.
 */
#include "engine/runtime/record.h"

namespace engine {

bool detail::DecodeRecord(const std::vector<FieldInfo>& fields, const nlohmann::json& j, void* record,
                          LoadContext& ctx, std::string& err) {
  if (!j.is_object()) return Fail(err, "an object of members", j);
  // Walks the JSON, not the field list, so absent members are not touched. Members set before a
  // failure stay set.
  for (auto& [k, v] : j.items()) {
    const FieldInfo* f = nullptr;
    for (const FieldInfo& x : fields)
      if (x.name == k) f = &x;
    if (!f) {
      err = "unknown member '" + k + "' (expected ";
      for (size_t i = 0; i < fields.size(); ++i) err += (i ? ", " : "") + fields[i].name;
      err += ")";
      return false;
    }
    if (!f->set(record, v, ctx, err)) {
      // Nested records each add their own prefix, giving "member 'a': member 'b': ...".
      err = "member '" + k + "': " + err;
      return false;
    }
  }
  return true;
}

bool detail::EncodeRecord(const std::vector<FieldInfo>& fields, const void* record, nlohmann::json& out,
                          EncodeContext& ctx, std::string& err) {
  out = nlohmann::json::object();
  for (const FieldInfo& f : fields) {
    // A field without a getter can be read from JSON but stops the whole record from being
    // written.
    if (!f.get) {
      err = "member '" + f.name + "': a " + f.typeName + " cannot be written";
      return false;
    }
    if (!f.get(record, out[f.name], ctx, err)) {
      err = "member '" + f.name + "': " + err;
      return false;
    }
  }
  return true;
}

}  // namespace engine
