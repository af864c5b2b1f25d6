#pragma once
// One masked word or name of the mask-word data asset.
#include <string>

struct VexaMaskWord {
  std::string field;
};
