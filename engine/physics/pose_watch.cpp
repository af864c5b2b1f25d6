/*
 * Compares the local poses from a transform up to its root with those kept from the last call,
 * rewriting them from the first difference on.
 */
#include "engine/physics/pose_watch.h"

namespace engine {

static_assert(sizeof(Quat) == 4 * sizeof(float) && sizeof(Vec3) == 3 * sizeof(float), "links compared as bytes");

bool PoseWatch::Walk(const Transform& t) {
  bool same = noted_;
  size_t n = 0;
  for (const Transform* p = &t; p; p = p->parent(), ++n) {
    Link l{p->localPosition(), p->localRotation(), p->localScale()};
    if (same && n < chain_.size() && std::memcmp(&l, &chain_[n], sizeof l) == 0) continue;
    same = false;
    if (n < chain_.size())
      chain_[n] = l;
    else
      chain_.push_back(l);
  }
  // When the topmost parent is gone, the 2 links walked can both match the 3 kept; only the count
  // tells.
  if (same && n == chain_.size()) return true;
  chain_.resize(n);
  noted_ = true;
  return false;
}

}  // namespace engine
