#pragma once
// A bounding-box tree over the world's colliders for the ray casts: flat nodes in depth-first
// order, boxes slightly padded so that float rounding at a box's face never loses a hit the
// exact shape test would find. Rebuilt when colliders come or go, refitted when they move.
// It measured several times faster per ray than walking Bullet's broadphase (no virtual
// calls, no per-ray set-up), which matters with 501 rays per aim.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/collider_proxy.h"

namespace engine {

class RayTree {
 public:
  void Build(const std::vector<ColliderProxy*>& items);
  // Boxes follow the items' current `aabb`; the shape of the tree stays.
  void Refit();
  // The same for the given items only: their leaves and the boxes above them.
  void Refit(const std::vector<ColliderProxy*>& moved);
  bool empty() const { return nodes_.empty(); }
  // Refits have made the boxes a good deal larger than a fresh build would: casts would test
  // more boxes than they need to, so it is time to build again.
  bool Loosened() const { return area_ > 2.f * builtArea_; }

  // Visits every item whose box the ray meets within [0, maxT]; `visit(proxy, maxT)` may
  // shorten maxT to prune the rest.
  // `inv` is 1 / dir per axis, ±1e30 where dir is 0. Subtrees with no item on a layer of
  // `layers` are skipped whole.
  template <class F>
  void Cast(Vec3 origin, const float* inv, float maxT, uint32_t layers, F&& visit) const;
  // Visits every item whose padded box in the tree meets the box [lo, hi] (the caller tests
  // the item's own box), skipping subtrees with no item on a layer of `layers`.
  template <class F>
  void Overlap(const float* lo, const float* hi, uint32_t layers, F&& visit) const;

 private:
  struct Node {
    float box[6];         // low corner x y z, then high corner x y z
    uint32_t layers = 0;  // layer bits of every item below
    int first = 0;   // leaf: first item; inner: index of the right child (left is next)
    int count = 0;   // leaf: number of items; 0 for an inner node
    int parent = -1;
  };
  int BuildRange(int begin, int end, int depth);
  int SahSplit(int begin, int end, const float* centreLo, const float* centreHi);
  int GapSplit(int begin, int end, const Node& self);
  void SetBox(Node& n, int begin, int end) const;

  static float Area(const Node& n);
  void Enclose(int i);  // an inner node's box and layers from its children

  std::vector<Node> nodes_;
  std::vector<ColliderProxy*> items_;
  std::vector<std::pair<float, float>> spans_;  // scratch of the gap split
  std::vector<uint8_t> stale_;  // per node, during a partial refit
  std::vector<int> staleList_;
  // Sum of the surface areas of every inner node's box (what a ray pays for, roughly), as
  // built and as it stands now.
  double builtArea_ = 0, area_ = 0;
};

template <class F>
void RayTree::Cast(Vec3 origin, const float* inv, float maxT, uint32_t layers, F&& visit) const {
  if (nodes_.empty() || !(nodes_[0].layers & layers)) return;
  const float oi[3] = {origin.x * inv[0], origin.y * inv[1], origin.z * inv[2]};
  // Per axis, the index into Node::box of the face the ray meets first, and of the
  // face it leaves by: no swaps or selects in the inner loop.
  const int nearAt[3] = {inv[0] < 0 ? 3 : 0, inv[1] < 0 ? 4 : 1, inv[2] < 0 ? 5 : 2};
  const int farAt[3] = {inv[0] < 0 ? 0 : 3, inv[1] < 0 ? 1 : 4, inv[2] < 0 ? 2 : 5};
  // Entry distance of the ray into a node's box, or a negative number when it misses.
  auto enter = [&](const Node& n) __attribute__((always_inline)) {
    const float* f = n.box;
    float t0 = std::max(0.f, f[nearAt[0]] * inv[0] - oi[0]);
    float t1 = std::min(maxT, f[farAt[0]] * inv[0] - oi[0]);
    t0 = std::max(t0, f[nearAt[1]] * inv[1] - oi[1]);
    t1 = std::min(t1, f[farAt[1]] * inv[1] - oi[1]);
    t0 = std::max(t0, f[nearAt[2]] * inv[2] - oi[2]);
    t1 = std::min(t1, f[farAt[2]] * inv[2] - oi[2]);
    return t0 <= t1 ? t0 : -1.f;
  };
  if (enter(nodes_[0]) < 0) return;
  // Stack of (node, entry distance); the nearer child is taken first so hits prune early.
  // One pending sibling per level at most, and builds keep the depth under 64.
  int stack[64];
  float entry[64];
  int top = 0;
  stack[top] = 0;
  entry[top++] = 0;
  while (top > 0) {
    --top;
    if (entry[top] > maxT) continue;
    const Node& n = nodes_[stack[top]];
    if (n.count > 0) {
      for (int i = n.first; i < n.first + n.count; ++i) visit(*items_[i], maxT);
      continue;
    }
    int l = static_cast<int>(&n - nodes_.data()) + 1, r = n.first;
    float tl = nodes_[l].layers & layers ? enter(nodes_[l]) : -1.f;
    float tr = nodes_[r].layers & layers ? enter(nodes_[r]) : -1.f;
    if (tl >= 0 && tr >= 0 && tr < tl) std::swap(l, r), std::swap(tl, tr);
    if (tr >= 0) stack[top] = r, entry[top++] = tr;
    if (tl >= 0) stack[top] = l, entry[top++] = tl;
  }
}

template <class F>
void RayTree::Overlap(const float* lo, const float* hi, uint32_t layers, F&& visit) const {
  if (nodes_.empty()) return;
  auto meets = [&](const Node& n) {
    return (n.layers & layers) && n.box[0] <= hi[0] && n.box[3] >= lo[0] && n.box[1] <= hi[1] && n.box[4] >= lo[1] &&
           n.box[2] <= hi[2] && n.box[5] >= lo[2];
  };
  if (!meets(nodes_[0])) return;
  int stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[stack[--top]];
    if (n.count > 0) {
      for (int i = n.first; i < n.first + n.count; ++i) visit(*items_[i]);
      continue;
    }
    int l = static_cast<int>(&n - nodes_.data()) + 1, r = n.first;
    if (meets(nodes_[r])) stack[top++] = r;
    if (meets(nodes_[l])) stack[top++] = l;
  }
}

}  // namespace engine
