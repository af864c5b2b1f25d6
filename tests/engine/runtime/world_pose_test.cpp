// Kept world poses: after any mix of moves, turns, scalings and re-parentings anywhere along
// a chain, every transform's world pose is exactly (bit for bit) what a fresh walk up its
// parents gives, the chain's change stamp is the newest along a fresh walk, and a pose
// nothing above changed is not worked out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "engine/runtime/engine.h"

namespace {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

// The world pose from the local poses alone, the way it is defined.
Transform::WorldPose Fresh(const Transform& t) {
  if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  Transform::WorldPose p = Fresh(*t.parent());
  return {p.position + p.rotation * engine::Scale(p.scale, t.localPosition()), p.rotation * t.localRotation(),
          engine::Scale(p.scale, t.localScale())};
}

// The newest change stamp along the chain, walked afresh.
uint64_t FreshChainStamp(const Transform& t) {
  uint64_t at = t.changedAt();
  for (const Transform* p = t.parent(); p; p = p->parent()) at = std::max(at, p->changedAt());
  return at;
}

bool SameBits(const Transform::WorldPose& a, const Transform::WorldPose& b) {
  return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
         std::memcmp(&a.scale, &b.scale, sizeof a.scale) == 0;
}

TEST(WorldPose, KeptPosesMatchAFreshWalkAfterEveryChange) {
  engine::EngineConfig c;
  c.loadProjectSettings = false;
  engine::Engine e(c);
  // Two chains of four, so re-parenting can move a part of one under the other.
  std::vector<Transform*> ts;
  for (int chain = 0; chain < 2; ++chain)
    for (int i = 0; i < 4; ++i) {
      Transform& t = e.CreateObject("T" + std::to_string(chain) + std::to_string(i))->transform();
      if (i > 0) t.SetParent(ts.back(), false);
      ts.push_back(&t);
    }
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-2, 2);
  std::uniform_int_distribution<size_t> pick(0, ts.size() - 1);
  for (int round = 0; round < 400; ++round) {
    Transform& t = *ts[pick(rng)];
    switch (round % 6) {
      case 0: t.SetLocalPosition({u(rng), u(rng), u(rng)}); break;
      case 1: t.SetLocalRotation(Quat::AngleAxis(u(rng) * 90, {u(rng), 1, u(rng)})); break;
      case 2: t.SetLocalScale({1 + u(rng) * 0.4f, 1, 1 - u(rng) * 0.2f}); break;
      case 3: t.SetPosition({u(rng), u(rng), u(rng)}); break;
      case 4: t.SetRotation(Quat::AngleAxis(u(rng) * 90, {1, u(rng), 0})); break;
      case 5: t.SetParent(pick(rng) % 3 == 0 ? nullptr : ts[pick(rng)], round % 2 == 0); break;
    }
    for (Transform* x : ts) {
      ASSERT_EQ(x->chainChangedAt(), FreshChainStamp(*x)) << x->gameObject().name() << " after change " << round;
      ASSERT_TRUE(SameBits(x->worldPose(), Fresh(*x))) << x->gameObject().name() << " after change " << round;
      ASSERT_TRUE(SameBits({x->position(), x->rotation(), x->worldScale()}, Fresh(*x)));
    }
  }
}

TEST(WorldPose, KeptWhileNothingAboveChanges) {
  engine::EngineConfig c;
  c.loadProjectSettings = false;
  engine::Engine e(c);
  Transform& root = e.CreateObject("Root")->transform();
  Transform& mid = e.CreateObject("Mid")->transform();
  Transform& leaf = e.CreateObject("Leaf")->transform();
  Transform& aside = e.CreateObject("Aside")->transform();
  mid.SetParent(&root, false);
  leaf.SetParent(&mid, false);
  aside.SetParent(&root, false);
  leaf.SetLocalPosition({1, 0, 0});
  const Transform::WorldPose* kept = &leaf.worldPose();
  uint64_t at = leaf.chainChangedAt();
  aside.SetLocalPosition({5, 5, 5});  // a sibling branch moving changes nothing for the leaf
  EXPECT_EQ(leaf.chainChangedAt(), at);
  EXPECT_EQ(&leaf.worldPose(), kept);
  root.SetLocalPosition({0, 2, 0});
  EXPECT_GT(leaf.chainChangedAt(), at);
  EXPECT_EQ(leaf.position(), (Vec3{1, 2, 0}));
}

}  // namespace
