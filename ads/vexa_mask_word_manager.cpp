/*
 * Loads the masked words on first use and compares texts with them. Instance asks the current
 * engine for its holder and, if that is empty, fills it from Load, which reads the JSON and has
 * FromJson check it. Contains then searches the list in order. The list belongs to the engine's
 * service, so another engine loads its own.
 */
#include "ads/vexa_mask_word_manager.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/resources.h"

namespace {
// Holds the loaded asset for as long as its engine lives.
struct MaskWordHolder : engine::EngineService {
  std::unique_ptr<VexaMaskWordManager> mInstance;
};

VexaMaskWordManager Load() {
  VexaMaskWordManager asset;
  auto j = engine::Resources::LoadJson(VexaMaskWordManager::kResourcePath);
  if (!j) return asset;  // Resources has logged why
  std::string err;
  if (!VexaMaskWordManager::FromJson(*j, asset, err)) {
    engine::Log::Error(std::string("resources/") + VexaMaskWordManager::kResourcePath + ": " + err +
                       "; no word is masked");
    // FromJson adds entries as it goes: a bad entry at index 2 leaves words 0 and 1 in the list.
    // Clearing drops them, so a half-read list is not used.
    asset.dataArray.clear();
  }
  return asset;
}
}  // namespace

VexaMaskWordManager& VexaMaskWordManager::Instance() {
  auto& holder = engine::Engine::Current().Service<MaskWordHolder>();
  // An empty list from a failed load is stored too, so later calls neither retry nor log again.
  if (!holder.mInstance) holder.mInstance = std::make_unique<VexaMaskWordManager>(Load());
  return *holder.mInstance;
}

bool VexaMaskWordManager::FromJson(const nlohmann::json& j, VexaMaskWordManager& out, std::string& err) {
  // Emptied first, so an object filled before does not keep its old words.
  out.dataArray.clear();
  if (!j.is_object() || !j.contains("dataArray") || !j["dataArray"].is_array()) {
    err = "expected an object with the array \"dataArray\"";
    return false;
  }
  const auto& list = j["dataArray"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    if (!e.is_object() || !e.contains("field") || !e["field"].is_string()) {
      err = "dataArray[" + std::to_string(i) + "]: expected {\"field\": text}";
      return false;
    }
    out.dataArray.push_back({e["field"].get<std::string>()});
  }
  return true;
}

bool VexaMaskWordManager::Contains(const std::string& text) const {
  for (const auto& w : dataArray)
    if (w.field == text) return true;
  return false;
}
