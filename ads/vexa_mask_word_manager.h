#pragma once
// The mask-word data asset, loaded from resource path "Vexa/VexaMaskWordData" at most once
// per engine and held by it. File: {"dataArray": [{"field": "word"}, ...]}.
// A missing or malformed asset logs one error and reads as an empty list, so no name is
// masked rather than the game stopping.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/vexa_mask_word.h"

class VexaMaskWordManager {
 public:
  static constexpr const char* kResourcePath = "Vexa/VexaMaskWordData";

  static VexaMaskWordManager& Instance();
  // Builds the asset from its JSON; false with `err` naming the bad entry.
  static bool FromJson(const nlohmann::json& j, VexaMaskWordManager& out, std::string& err);

  // Whole text, case-sensitive.
  bool Contains(const std::string& text) const;

  std::vector<VexaMaskWord> dataArray;
};
