#pragma once
// Small worlds for the punch targets: rigs built in code (a root with limbs, each a kinematic
// body with a capsule), a tip with the punch that tests move into things, frames stepped by
// the engine. The trace is recorded for the events the targets emit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/haptics.h"
#include "engine/media/material.h"
#include "engine/media/renderer.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "game/targets/punch.h"
#include "game/targets/ragdoll_controller.h"

namespace targets_test {

using engine::Vec3;

struct Rig {
  engine::GameObject* root = nullptr;
  RagdollController* controller = nullptr;
  engine::Animator* anim = nullptr;
  std::vector<engine::Rigidbody*> limbs;
  std::vector<engine::Collider*> colliders;
};

class TargetsTest : public ::testing::Test {
 public:
  std::unique_ptr<engine::Engine> e;
  std::vector<nlohmann::json> events;

  void SetUp() override {
    engine::EngineConfig c;
    c.assetsRoot = GP_SOURCE_DIR "/assets";
    e.reset();  // one engine at a time: a table case starts a fresh one
    events.clear();
    e = std::make_unique<engine::Engine>(c);
    engine::Log::SetStderr(false);
    e->trace().AddListener([this](const nlohmann::json& ev) { events.push_back(ev); });
  }

  engine::GameObject* Object(const std::string& name, Vec3 pos, engine::GameObject* parent = nullptr,
                             const char* layer = "Default") {
    engine::GameObject* o = e->CreateObject(name, parent);
    o->transform().SetPosition(pos);
    o->SetLayer(engine::Physics::NameToLayer(layer));
    return o;
  }

  // A root at `pos` with `limbCount` limbs stacked upward, each a kinematic body with a
  // capsule; the root carries an animator and a RagdollController.
  Rig MakeRig(const std::string& name, Vec3 pos, int limbCount = 3, const char* layer = "Enemy") {
    Rig r;
    r.root = Object(name, pos, nullptr, layer);
    r.anim = r.root->AddComponent<engine::Animator>();
    for (int i = 0; i < limbCount; ++i) {
      engine::GameObject* limb = Object(name + "/limb" + std::to_string(i), pos + Vec3{0, 0.5f + i * 0.6f, 0},
                                        r.root, layer);
      auto* rb = limb->AddComponent<engine::Rigidbody>();
      rb->SetKinematic(true);
      auto* c = limb->AddComponent<engine::CapsuleCollider>();
      c->radius = 0.2f;
      c->SetHeight(0.6f);
      r.limbs.push_back(rb);
      r.colliders.push_back(c);
    }
    r.controller = r.root->AddComponent<RagdollController>();
    r.controller->anim = r.anim;
    return r;
  }

  // The grapple tip: a kinematic body with a trigger sphere and the punch, off to the side.
  Punch* MakeTip(Vec3 pos = {-20, 0, 0}) {
    engine::GameObject* tip = Object("Tip", pos, nullptr, "Player");
    auto* rb = tip->AddComponent<engine::Rigidbody>();
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    auto* s = tip->AddComponent<engine::SphereCollider>();
    s->SetTrigger(true);
    s->SetRadius(0.3f);
    tip_ = tip;
    auto* p = tip->AddComponent<Punch>();
    p->attachTarget = rb;
    return p;
  }
  void MoveTip(Vec3 to) {
    tip_->transform().SetPosition(to);
    Steps(2);
  }

  static std::shared_ptr<engine::Material> Mat(engine::Color c) {
    auto m = std::make_shared<engine::Material>();
    m->SetColor(c);
    return m;
  }
  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->frequency = 8000;
    c->channels = 1;
    c->bitsPerSample = 16;
    c->samples = 800;
    c->data.assign(1600, 0);
    return c;
  }

  // Frames of one physics step each.
  void Steps(int n) { e->RunFrames(n, e->time().fixedDeltaTime); }

  std::vector<nlohmann::json> Events(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (auto& ev : events)
      if (ev["type"] == type) out.push_back(ev);
    return out;
  }

 private:
  engine::GameObject* tip_ = nullptr;
};

}  // namespace targets_test
