#pragma once
// Tells whether a transform's world pose can have changed since it was last looked at. The
// world pose is a function of the local poses along the chain of parents alone, so it is the
// same while every one of them holds the same bits (bits, not values: -0 and 0, or a NaN,
// count as changes). One walk up the parents, comparisons only, no arithmetic.
#include <cstring>
#include <vector>

#include "engine/runtime/transform.h"

namespace engine {

class PoseWatch {
 public:
  // True when the chain of `t` is as at the last call; otherwise notes it and returns false.
  bool Unchanged(const Transform& t) {
    // Most colliders sit on an object at the top of its scene: compared in place.
    if (noted_ && !t.parent() && chain_.size() == 1) {
      Link now{t.localPosition(), t.localRotation(), t.localScale()};
      if (std::memcmp(&now, chain_.data(), sizeof now) == 0) return true;
    }
    return Walk(t);
  }
  void Forget() { noted_ = false; }

 private:
  struct Link {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  bool Walk(const Transform& t);
  std::vector<Link> chain_;  // from `t` up to the root
  bool noted_ = false;
};

}  // namespace engine
