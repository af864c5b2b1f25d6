/*
 * Finds a file under the resources folder, reads it as text and, for LoadJson, parses that text. A
 * failed step ends the load with nullopt; Locate and the parse step log the cause themselves.
 */
#include "engine/runtime/resources.h"

#include "engine/runtime/assets.h"
#include "engine/runtime/log.h"
#include "engine/runtime/json_reader.h"

namespace engine {

namespace {
std::optional<std::filesystem::path> Locate(const std::string& path) {
  std::string err;
  auto base = Assets::Root() / "resources";
  // The path as given is tried first, then the extensions in this order, so "a" picks a.json over
  // a.txt. A directory of that name is passed over.
  for (const char* ext : {"", ".json", ".txt", ".csv"}) {
    auto full = Assets::ResolveInside(base, path + ext, err);
    if (!full) {
      Log::Error("resource '" + path + "' refused: " + err);
      return std::nullopt;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(*full, ec)) return full;
  }
  Log::Error("resource '" + path + "' not found");
  return std::nullopt;
}
}  // namespace

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto full = Locate(path);
  if (!full) return std::nullopt;
  return Assets::ReadText(*full);
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
  auto text = LoadText(path);
  if (!text) return std::nullopt;
  nlohmann::json j;
  std::string err;
  // The label for messages is the path as asked for, without the extension that was found.
  if (!JsonReader::Parse("resources/" + path, *text, j, err)) {
    Log::Error(err);
    return std::nullopt;
  }
  return j;
}

}  // namespace engine
