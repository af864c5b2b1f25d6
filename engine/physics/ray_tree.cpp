#include "engine/physics/ray_tree.h"

#include <cmath>
#include <functional>

namespace engine {

namespace {
constexpr int kLeafSize = 2;
// Below this depth only median splits are made, so no tree is deeper than this plus
// log2(items): the cast's fixed stack never runs out.
constexpr int kFreeDepth = 24;
float Axis(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

void RayTree::Build(const std::vector<ColliderProxy*>& items) {
  items_ = items;
  nodes_.clear();
  wide_.clear();
  area_ = builtArea_ = 0;
  if (items_.empty()) return;
  nodes_.reserve(items_.size() * 2);
  BuildRange(0, static_cast<int>(items_.size()), 0);
  for (const Node& n : nodes_) area_ += Area(n);
  builtArea_ = area_;
  BuildWide();
}

void RayTree::BuildWide() {
  slotOf_.assign(nodes_.size(), -1);
  wide_.reserve(nodes_.size() / 2 + 1);
  if (nodes_[0].count == 0) {
    Widen(0);
    return;
  }
  // A lone leaf: a root with one slot.
  wide_.emplace_back();
  WideNode& w = wide_.back();
  for (int k = 0; k < 4; ++k) {
    for (int a = 0; a < 3; ++a) w.box[a][k] = 1e30f, w.box[3 + a][k] = -1e30f;
    w.layers[k] = 0, w.child[k] = 0, w.count[k] = 0;
  }
  w.child[0] = nodes_[0].first;
  w.count[0] = nodes_[0].count;
  slotOf_[0] = 0;
  Mirror(0);
}

// One wide node for the binary inner node `node`: its two children, opened up (largest box
// first) until four subtrees stand side by side or only leaves are left.
int RayTree::Widen(int node) {
  int slots[4] = {node + 1, nodes_[node].first, -1, -1};
  int used = 2;
  while (used < 4) {
    int open = -1;
    for (int k = 0; k < used; ++k)
      if (nodes_[slots[k]].count == 0 && (open < 0 || Area(nodes_[slots[k]]) > Area(nodes_[slots[open]]))) open = k;
    if (open < 0) break;
    int inner = slots[open];
    slots[open] = inner + 1;
    slots[used++] = nodes_[inner].first;
  }
  const int index = static_cast<int>(wide_.size());
  wide_.emplace_back();
  for (int k = 0; k < 4; ++k) {
    WideNode& w = wide_[index];
    for (int a = 0; a < 3; ++a) w.box[a][k] = 1e30f, w.box[3 + a][k] = -1e30f;
    w.layers[k] = 0, w.child[k] = 0, w.count[k] = 0;
    if (k >= used) continue;
    const Node& b = nodes_[slots[k]];
    slotOf_[slots[k]] = index * 4 + k;
    Mirror(slots[k]);
    if (b.count > 0) {
      w.child[k] = b.first;
      w.count[k] = b.count;
    } else {
      int child = Widen(slots[k]);  // may grow wide_: no reference held across it
      wide_[index].child[k] = child;
    }
  }
  return index;
}

void RayTree::Mirror(int node) {
  int slot = slotOf_[node];
  if (slot < 0) return;
  WideNode& w = wide_[slot >> 2];
  const Node& n = nodes_[node];
  for (int r = 0; r < 6; ++r) w.box[r][slot & 3] = n.box[r];
  w.layers[slot & 3] = n.layers;
}

float RayTree::Area(const Node& n) {
  float x = n.box[3] - n.box[0], y = n.box[4] - n.box[1], z = n.box[5] - n.box[2];
  // Boxes of items far out (or not finite) must not swamp the sum.
  float a = x * y + y * z + z * x;
  return a >= 0 && a < 1e12f ? a : 1e12f;
}

void RayTree::Enclose(int i) {
  Node& n = nodes_[i];
  const Node& l = nodes_[i + 1];
  const Node& r = nodes_[n.first];
  n.layers = l.layers | r.layers;
  for (int a = 0; a < 3; ++a) {
    n.box[a] = std::min(l.box[a], r.box[a]);
    n.box[3 + a] = std::max(l.box[3 + a], r.box[3 + a]);
  }
}

void RayTree::SetBox(Node& n, int begin, int end) const {
  n.layers = 0;
  for (int i = begin; i < end; ++i) {
    int l = items_[i]->layer;
    if (l >= 0 && l < 32) n.layers |= 1u << l;
  }
  for (int a = 0; a < 3; ++a) {
    n.box[a] = 1e30f;
    n.box[3 + a] = -1e30f;
  }
  for (int i = begin; i < end; ++i) {
    const Bounds& b = items_[i]->aabb;
    for (int a = 0; a < 3; ++a) {
      float c = Axis(b.center, a), e = Axis(b.extents, a);
      float pad = 1e-4f * (1.f + std::fabs(c) + e);
      n.box[a] = std::min(n.box[a], c - e - pad);
      n.box[3 + a] = std::max(n.box[3 + a], c + e + pad);
    }
  }
}

// Big items apart first, then a cut through empty space, then a surface-area split, else the
// median of the centres.
int RayTree::BuildRange(int begin, int end, int depth) {
  int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  SetBox(nodes_[index], begin, end);
  if (end - begin <= kLeafSize) {
    nodes_[index].first = begin;
    nodes_[index].count = end - begin;
    for (int i = begin; i < end; ++i) items_[i]->treeLeaf = index;
    return index;
  }
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (int i = begin; i < end; ++i)
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], Axis(items_[i]->aabb.center, a));
      hi[a] = std::max(hi[a], Axis(items_[i]->aabb.center, a));
    }
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
  // Items spanning much of the node (long walls) go to a child of their own: mixed with
  // small ones they would inflate every box on the way down.
  const Node self = nodes_[index];  // a copy: building children may grow the array
  int longest = 0;
  for (int a = 1; a < 3; ++a)
    if (self.box[3 + a] - self.box[a] > self.box[3 + longest] - self.box[longest]) longest = a;
  float span = self.box[3 + longest] - self.box[longest];
  auto big = [&](const ColliderProxy* p) { return 2.f * Axis(p->aabb.extents, longest) > 0.5f * span; };
  auto split = std::stable_partition(items_.begin() + begin, items_.begin() + end, big);
  int mid = static_cast<int>(split - items_.begin());
  if (mid > begin && mid < end && depth < kFreeDepth) {
    int left = BuildRange(begin, mid, depth + 1);
    nodes_[left].parent = index;
    int right = BuildRange(mid, end, depth + 1);
    nodes_[right].parent = index;
    nodes_[index].first = right;
    nodes_[index].count = 0;
    return index;
  }
  mid = depth < kFreeDepth ? GapSplit(begin, end, self) : begin;
  if (mid <= begin || mid >= end) mid = depth < kFreeDepth ? SahSplit(begin, end, lo, hi) : begin;
  if (mid <= begin || mid >= end) {
    mid = (begin + end) / 2;
    std::nth_element(items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
                     [axis](const ColliderProxy* x, const ColliderProxy* y) {
                       float cx = Axis(x->aabb.center, axis), cy = Axis(y->aabb.center, axis);
                       return cx < cy || (cx == cy && x->order < y->order);
                     });
  }
  int left = BuildRange(begin, mid, depth + 1);
  nodes_[left].parent = index;
  int right = BuildRange(mid, end, depth + 1);
  nodes_[right].parent = index;
  nodes_[index].first = right;
  nodes_[index].count = 0;
  return index;
}

namespace {

struct Box {
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  void Grow(const Bounds& b) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], Axis(b.center, a) - Axis(b.extents, a));
      hi[a] = std::max(hi[a], Axis(b.center, a) + Axis(b.extents, a));
    }
  }
  void Grow(const Box& o) {
    for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], o.lo[a]), hi[a] = std::max(hi[a], o.hi[a]);
  }
  float Area() const {
    if (lo[0] > hi[0]) return 0;
    float x = hi[0] - lo[0], y = hi[1] - lo[1], z = hi[2] - lo[2];
    return x * y + y * z + z * x;
  }
};

constexpr int kBins = 12;

int BinOf(const ColliderProxy* p, int axis, float lo, float extent) {
  return std::clamp(static_cast<int>((Axis(p->aabb.center, axis) - lo) / extent * kBins), 0, kBins - 1);
}

}  // namespace

// A cut through the widest empty slab between the items' boxes, when it is a good share of
// the node: rays through that space then skip both sides at once (items spread over two
// planes, or on both sides of a corridor). Returns `begin` when there is none.
int RayTree::GapSplit(int begin, int end, const Node& self) {
  constexpr float kMinShare = 0.1f;
  float bestShare = kMinShare;
  int bestAxis = -1;
  float bestCut = 0;
  std::vector<std::pair<float, float>>& spans = spans_;
  for (int a = 0; a < 3; ++a) {
    float extent = self.box[3 + a] - self.box[a];
    if (!(extent > 0)) continue;
    spans.clear();
    for (int i = begin; i < end; ++i) {
      float c = Axis(items_[i]->aabb.center, a), e = Axis(items_[i]->aabb.extents, a);
      spans.emplace_back(c - e, c + e);
    }
    std::sort(spans.begin(), spans.end());
    float reach = spans[0].second;
    for (size_t k = 1; k < spans.size(); ++k) {
      float gap = spans[k].first - reach;
      if (gap / extent > bestShare) bestShare = gap / extent, bestAxis = a, bestCut = reach + gap * 0.5f;
      reach = std::max(reach, spans[k].second);
    }
  }
  if (bestAxis < 0) return begin;
  auto it = std::partition(items_.begin() + begin, items_.begin() + end,
                           [&](const ColliderProxy* p) { return Axis(p->aabb.center, bestAxis) < bestCut; });
  return static_cast<int>(it - items_.begin());
}

// Binned surface-area split: the cut where (area x count) of both sides is least, i.e.
// where a ray is expected to test the fewest items. Returns `begin` when no cut
// separates the centres.
int RayTree::SahSplit(int begin, int end, const float* clo, const float* chi) {
  float bestCost = 1e30f;
  int bestAxis = -1, bestCut = 0;
  for (int a = 0; a < 3; ++a) {
    float extent = chi[a] - clo[a];
    if (!(extent > 0)) continue;
    Box boxes[kBins];
    int counts[kBins] = {};
    for (int i = begin; i < end; ++i) {
      int b = BinOf(items_[i], a, clo[a], extent);
      boxes[b].Grow(items_[i]->aabb);
      ++counts[b];
    }
    float rightArea[kBins] = {};
    int rightCount[kBins] = {};
    Box acc;
    int n = 0;
    for (int b = kBins - 1; b > 0; --b) {
      acc.Grow(boxes[b]);
      n += counts[b];
      rightArea[b] = acc.Area();
      rightCount[b] = n;
    }
    Box left;
    int ln = 0;
    for (int cut = 1; cut < kBins; ++cut) {
      left.Grow(boxes[cut - 1]);
      ln += counts[cut - 1];
      if (ln == 0 || rightCount[cut] == 0) continue;
      float cost = left.Area() * ln + rightArea[cut] * rightCount[cut];
      if (cost < bestCost) bestCost = cost, bestAxis = a, bestCut = cut;
    }
  }
  if (bestAxis < 0) return begin;
  float lo = clo[bestAxis], extent = chi[bestAxis] - clo[bestAxis];
  auto it = std::stable_partition(items_.begin() + begin, items_.begin() + end,
                                  [&](const ColliderProxy* p) { return BinOf(p, bestAxis, lo, extent) < bestCut; });
  return static_cast<int>(it - items_.begin());
}

void RayTree::Refit(const std::vector<ColliderProxy*>& moved) {
  const int count = static_cast<int>(nodes_.size());
  stale_.resize(count, 0);
  staleList_.clear();
  // Each moved leaf and its ancestors, each node once.
  for (const ColliderProxy* p : moved)
    for (int i = p->treeLeaf; i >= 0 && i < count && !stale_[i]; i = nodes_[i].parent) {
      stale_[i] = 1;
      staleList_.push_back(i);
    }
  // Children sit after their parent in the array: the highest index first refits bottom up.
  std::sort(staleList_.begin(), staleList_.end(), std::greater<int>());
  for (int i : staleList_) {
    Node& n = nodes_[i];
    area_ -= Area(n);
    if (n.count > 0)
      SetBox(n, n.first, n.first + n.count);
    else
      Enclose(i);
    area_ += Area(n);
    Mirror(i);
    stale_[i] = 0;
  }
}

void RayTree::Refit() {
  // Children follow their parent in the array, so walking backwards sees them first.
  area_ = 0;
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    Node& n = nodes_[i];
    if (n.count > 0)
      SetBox(n, n.first, n.first + n.count);
    else
      Enclose(i);
    area_ += Area(n);
    Mirror(i);
  }
}

}  // namespace engine
