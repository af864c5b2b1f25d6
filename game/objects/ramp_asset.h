#pragma once
// A stored colour ramp: a gradient with the size of the strip made from it and two flags, kept
// as a data file under assets/ (assets/ramps/) for tools that bake ramps; the game itself
// reads none. A file is an object of any of the members
//   {"gradient": {"colors": [[0, "#000000"], [1, "#ffffff"]]}, "size": 16, "up": false,
//    "overwriteExisting": true}
// and is refused whole, naming the file and the member, when a member is unknown or wrong.
#include <memory>
#include <string>

#include "engine/runtime/gradient.h"
#include "engine/runtime/record.h"

struct RampAsset {
  engine::Gradient gradient;
  int size = 16;
  bool up = false;
  bool overwriteExisting = true;

  static void Describe(engine::RecordFields<RampAsset>& f) {
    f.Field("gradient", &RampAsset::gradient)
        .Field("size", &RampAsset::size)
        .Field("up", &RampAsset::up)
        .Field("overwriteExisting", &RampAsset::overwriteExisting);
  }
  // Reads a ramp file by its path under assets/; null with `err`.
  static std::shared_ptr<RampAsset> LoadAsset(const std::string& path, std::string& err);
};
