#pragma once
// Tells whether a transform's world pose can have changed since it was last looked at. Every
// pose or parent change stamps the transform it is made on (Transform::changedAt), so the
// world pose holds while the newest stamp along the chain of parents and the parent itself
// are those seen last: the same test the transform's own kept world pose stands on. A set
// that writes the same values still counts as a change; the caller then works out the same
// pose again.
#include <cstdint>

#include "engine/runtime/transform.h"

namespace engine {

class PoseWatch {
 public:
  // True when nothing on the chain of `t` changed since the last call; otherwise notes the
  // chain as it is now and returns false.
  bool Unchanged(const Transform& t) {
    uint64_t at = t.chainChangedAt();
    if (noted_ && at == at_ && t.parent() == parent_) return true;
    at_ = at;
    parent_ = t.parent();
    noted_ = true;
    return false;
  }

 private:
  uint64_t at_ = 0;
  const Transform* parent_ = nullptr;
  bool noted_ = false;
};

}  // namespace engine
