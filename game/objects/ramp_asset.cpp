/*
 * Loads a ramp by resolving its path, parsing the JSON and decoding it into a new RampAsset,
 * returning null at the first step that fails.
 */
#include "game/objects/ramp_asset.h"

#include "engine/runtime/assets.h"
#include "engine/runtime/json_reader.h"

std::shared_ptr<RampAsset> RampAsset::LoadAsset(const std::string& path, std::string& err) {
  auto file = engine::Assets::Resolve(path, err);
  if (!file) return nullptr;
  nlohmann::json j;
  if (!engine::JsonReader::ReadFile(*file, path, j, err)) return nullptr;
  auto ramp = std::make_shared<RampAsset>();
  engine::LoadContext ctx;
  std::string e;
  if (!engine::FieldCodec<RampAsset>::Decode(j, *ramp, ctx, e)) {
    // Decode is not given the path, so it is added here.
    err = path + ": " + e;
    return nullptr;
  }
  return ramp;
}
