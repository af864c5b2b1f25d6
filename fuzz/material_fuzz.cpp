// Material files: any bytes, read as the material loader reads them. A material is made or
// refused with a reason naming the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/media/material.h"
#include "engine/runtime/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json j;
  std::string err;
  if (!engine::JsonReader::Parse("materials/fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size), j,
                                 err))
    return 0;
  auto m = engine::Material::FromJson(j, "materials/fuzz.json", err);
  if (!m && err.find("materials/fuzz.json") == std::string::npos) __builtin_trap();
  return 0;
}
