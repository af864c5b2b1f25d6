#pragma once
// A bounding-box tree over the world's colliders for the ray casts: flat nodes in depth-first
// order, boxes slightly padded so that float rounding at a box's face never loses a hit the
// exact shape test would find. Rebuilt when colliders come or go, refitted when they move.
// It measured several times faster per ray than walking Bullet's broadphase (no virtual
// calls, no per-ray set-up), which matters with 501 rays per aim.
//
// Casts walk a four-wide copy of the binary tree: each wide node holds the boxes of up to four
// subtrees side by side, so one pass of vector arithmetic tests them all, and the walk goes
// down half as many levels. The binary tree stays the master copy (builds, refits and the box
// overlaps use it); every wide slot mirrors one binary node's box bit for bit. The entry test
// is the same arithmetic per lane with vector instructions or without, so which boxes a ray
// enters never depends on the build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/collider_proxy.h"
#include "engine/physics/shape_tests.h"
#include "engine/physics/vector_rays.h"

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
  // The ray's inverse is 1 / dir per axis, ±1e30 where dir is 0. Subtrees with no item on a
  // layer of `layers` are skipped whole.
  // Inline in every caller: the walk and the caller's tests then share the ray's set-up.
  template <class F>
  __attribute__((always_inline)) void Cast(const PreparedRay& r, float maxT, uint32_t layers, F&& visit) const;

 private:
  // Four subtrees' boxes per axis side by side; an unused slot has an empty box and no layers.
  struct alignas(16) WideNode {
    float box[6][4];     // per lane: low corner x y z, then high corner x y z
    uint32_t layers[4];  // layer bits of every item below each slot
    int child[4];        // inner slot: wide node index; leaf slot: first item
    int count[4];        // leaf slot: number of items; 0 for an inner slot or an unused one
  };
  // Most stack entries a cast can need: each wide level leaves at most three siblings waiting.
  static constexpr int kCastStack = 3 * 64 + 4;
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

  void BuildWide();
  int Widen(int node);
  void Mirror(int node);  // a binary node's box and layers into its wide slot, if it has one

  static float Area(const Node& n);
  void Enclose(int i);  // an inner node's box and layers from its children

  std::vector<Node> nodes_;
  std::vector<WideNode> wide_;
  std::vector<int> slotOf_;  // per binary node: wide node * 4 + lane, or -1
  std::vector<ColliderProxy*> items_;
  std::vector<std::pair<float, float>> spans_;  // scratch of the gap split
  std::vector<uint8_t> stale_;  // per node, during a partial refit
  std::vector<int> staleList_;
  // Sum of the surface areas of every inner node's box (what a ray pays for, roughly), as
  // built and as it stands now.
  double builtArea_ = 0, area_ = 0;
};

template <class F>
inline void RayTree::Cast(const PreparedRay& r, float maxT, uint32_t layers, F&& visit) const {
  if (wide_.empty() || !(nodes_[0].layers & layers)) return;
  const float* inv = r.inv;
  // Per axis, the row of WideNode::box of the face the ray meets first, and of the face it
  // leaves by, by the axes where 1 / dir is below 0: no swaps or selects in the inner loop.
  static constexpr int8_t kNearAt[8][3] = {{0, 1, 2}, {3, 1, 2}, {0, 4, 2}, {3, 4, 2},
                                           {0, 1, 5}, {3, 1, 5}, {0, 4, 5}, {3, 4, 5}};
#if defined(GP_VECTOR_RAYS)
  const int down = r.invDownBits;
#else
  const int down = (inv[0] < 0) | (inv[1] < 0) << 1 | (inv[2] < 0) << 2;
#endif
  const int nearAt[3] = {kNearAt[down][0], kNearAt[down][1], kNearAt[down][2]};
  const int farAt[3] = {kNearAt[7 - down][0], kNearAt[7 - down][1], kNearAt[7 - down][2]};
#if defined(GP_VECTOR_RAYS)
  const __m128 oi = _mm_mul_ps(r.origin4, r.inv4);
  const __m128 inv4[3] = {_mm_shuffle_ps(r.inv4, r.inv4, 0x00), _mm_shuffle_ps(r.inv4, r.inv4, 0x55),
                          _mm_shuffle_ps(r.inv4, r.inv4, 0xaa)};
  const __m128 oi4[3] = {_mm_shuffle_ps(oi, oi, 0x00), _mm_shuffle_ps(oi, oi, 0x55), _mm_shuffle_ps(oi, oi, 0xaa)};
  const __m128i layers4 = _mm_set1_epi32(static_cast<int>(layers));
#else
  const float oi[3] = {r.origin.x * inv[0], r.origin.y * inv[1], r.origin.z * inv[2]};
#endif
  // Entry distance of the ray into each of a node's four boxes within [0, maxT]; returns the
  // lanes it enters as bits. max(x, t) keeps t when x is not a number, as the scalar form.
  auto enter = [&](const WideNode& n, float* t) __attribute__((always_inline)) {
#if defined(GP_VECTOR_RAYS)
    // Written out per axis: the loop form is not unrolled at -O2.
    __m128 t0 = _mm_max_ps(_mm_sub_ps(_mm_mul_ps(_mm_load_ps(n.box[nearAt[0]]), inv4[0]), oi4[0]), _mm_setzero_ps());
    __m128 t1 = _mm_min_ps(_mm_sub_ps(_mm_mul_ps(_mm_load_ps(n.box[farAt[0]]), inv4[0]), oi4[0]), _mm_set1_ps(maxT));
    t0 = _mm_max_ps(_mm_sub_ps(_mm_mul_ps(_mm_load_ps(n.box[nearAt[1]]), inv4[1]), oi4[1]), t0);
    t1 = _mm_min_ps(_mm_sub_ps(_mm_mul_ps(_mm_load_ps(n.box[farAt[1]]), inv4[1]), oi4[1]), t1);
    t0 = _mm_max_ps(_mm_sub_ps(_mm_mul_ps(_mm_load_ps(n.box[nearAt[2]]), inv4[2]), oi4[2]), t0);
    t1 = _mm_min_ps(_mm_sub_ps(_mm_mul_ps(_mm_load_ps(n.box[farAt[2]]), inv4[2]), oi4[2]), t1);
    _mm_store_ps(t, t0);
    const __m128i none = _mm_cmpeq_epi32(
        _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(n.layers)), layers4), _mm_setzero_si128());
    return _mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(none), _mm_cmple_ps(t0, t1)));
#else
    int bits = 0;
    for (int k = 0; k < 4; ++k) {
      float t0 = std::max(0.f, n.box[nearAt[0]][k] * inv[0] - oi[0]);
      float t1 = std::min(maxT, n.box[farAt[0]][k] * inv[0] - oi[0]);
      for (int a = 1; a < 3; ++a) {
        t0 = std::max(t0, n.box[nearAt[a]][k] * inv[a] - oi[a]);
        t1 = std::min(t1, n.box[farAt[a]][k] * inv[a] - oi[a]);
      }
      t[k] = t0;
      if (t0 <= t1 && (n.layers[k] & layers)) bits |= 1 << k;
    }
    return bits;
#endif
  };
  // The items of a leaf slot, in order; `visit` may shorten maxT.
  auto leafItems = [&](const WideNode& leaf, int lane) __attribute__((always_inline)) {
    ColliderProxy* const* item = items_.data() + leaf.child[lane];
    ColliderProxy* const* const end = item + leaf.count[lane];
    for (; item != end; ++item) visit(**item, maxT);
  };
  // Stack of (wide node, or ~(wide node * 4 + lane) for a leaf slot; entry distance). The
  // nearest box is taken first so hits prune early. A node with one lane entered goes on at
  // once: pushed it would be the next taken, and its entry is within maxT (t0 <= t1 <= maxT).
  int stack[kCastStack];
  float entry[kCastStack];
  int top = 0;
  int at = 0;  // the root first: its entry, 0, is within any maxT
  for (;;) {
    const WideNode& n = wide_[at];
    alignas(16) float t[4];
    int bits = enter(n, t);
    if (bits && !(bits & (bits - 1))) {  // one lane, the usual case once a hit is known
      const int k = __builtin_ctz(static_cast<unsigned>(bits));
      if (n.count[k] == 0) {
        at = n.child[k];
        continue;
      }
      leafItems(n, k);
    } else if (bits) {
      // The entered lanes, farthest first onto the stack: insertion sort of at most four.
      int lanes[4], count = 0;
      for (; bits; bits &= bits - 1) {
        int k = __builtin_ctz(static_cast<unsigned>(bits)), j = count++;
        for (; j > 0 && t[lanes[j - 1]] < t[k]; --j) lanes[j] = lanes[j - 1];
        lanes[j] = k;
      }
      for (int j = 0; j < count; ++j) {
        int k = lanes[j];
        stack[top] = n.count[k] > 0 ? ~(at * 4 + k) : n.child[k];
        entry[top++] = t[k];
      }
    }
    // The next waiting box still within reach: a leaf slot's items are visited here.
    for (;;) {
      if (top == 0) return;
      --top;
      if (entry[top] > maxT) continue;
      at = stack[top];
      if (at >= 0) break;
      leafItems(wide_[~at >> 2], ~at & 3);
    }
  }
}

}  // namespace engine
