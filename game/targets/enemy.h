#pragma once
// A punchable enemy: alive until Kill, then grey, a ragdoll, pushed away from the blow.
// Kill acts once; later calls (a second collider in a bomb's sphere, a second punch) do nothing.
#include <memory>
#include <vector>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/material.h"
#include "engine/media/renderer.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"
#include "game/targets/ragdoll_controller.h"

class Enemy : public engine::Component {
 public:
  // ---- settings
  std::shared_ptr<engine::Material> normalMat;
  std::shared_ptr<engine::Material> greyMat;
  engine::Ref<engine::Renderer> r;
  std::vector<std::shared_ptr<engine::AudioClip>> punchClips;
  // The other limbs of a many-part body; they change material together with `r`.
  std::vector<engine::Ref<engine::Renderer>> limbRenderers;

  // ---- fetched from the own object before the first frame
  engine::Ref<RagdollController> controller;
  engine::Ref<engine::AudioSource> source;

  bool IsDead() const { return isDead_; }
  void Kill(engine::Vec3 origin, float force, float explosionRadius);

  void BeforeFirstFrame() override;

 private:
  void Fetch();
  void PutMaterial(const std::shared_ptr<engine::Material>& m);
  bool isDead_ = false;
};
