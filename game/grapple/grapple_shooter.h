#pragma once
// The player's grapple: aim by dragging, throw on release, get pulled along, win past the
// finish line.
//
// Aim: every finger update that moved at least DIR_BUFFER from the drag's start rebuilds the
// predicted path from the launch point along the drag: a ray that reflects off every wall on
// the bounce layer (at most MAX_HITS times) and ends on the first other surface (the stick
// point, where the anchor is placed facing into it) or at the end of its range. `points` holds
// the reflection points only; the path's end is the anchor's position.
// A character pulled flush against a wall holds its launch point inside that wall, and a ray
// that starts inside a collider does not see it. So a path leaves from where the reach from the
// character's root to the launch point first meets a grapple surface; aimed into that face it
// strikes it at once (bounce or stick), so no path starts inside a wall or passes through it.
// The throw starts from the same point, so it follows the line that was shown.
// Throw: finger-up copies `points` into a ThrowGrapple routine resumed once per physics step:
// the rope grows along the path at grappleLineSpeed, then the character's root is pulled
// through the same points at grapplePullSpeed, then the hook returns. A later release stops
// the running throw where it stands and starts a new one from there.
// Finish: every frame while playing, the launch point passing the finish line's x wins once.
// Assumes play in the x/y plane at the z of `moveTarget`, a camera tagged "MainCamera" and an
// object tagged "Finish" in the level; all of it runs on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/finger.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/line_renderer.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/raycast_path.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"
#include "engine/runtime/template.h"

class GrappleShooter : public engine::Component {
 public:
  static constexpr int MAX_HITS = 500;
  static constexpr float DIR_BUFFER = 0.1f;

  GrappleShooter();

  // ---- settings
  engine::Ref<engine::GameObject> origin;         // launch point
  engine::Ref<engine::GameObject> grapple;        // anchor at the path's end
  engine::Ref<engine::GameObject> grappleHandIK;  // left-hand goal
  engine::Ref<engine::GameObject> grappleTip;
  engine::Ref<engine::Animator> grappleTipAnim;
  engine::Ref<engine::LineRenderer> grappleLine;
  engine::Ref<engine::LineRenderer> grappleLineTrajectory;
  engine::Ref<engine::Animator> anim;
  float grappleLineSpeed = 5;
  float grapplePullSpeed = 6.5f;
  float grappleRange = 20;
  engine::LayerMask grappleLayers;
  std::string grappleBounceLayerName;
  engine::Ref<engine::GameObject> moveTarget;
  engine::Ref<engine::GameObject> endConfetti;
  std::shared_ptr<engine::Template> punchDistortion;
  engine::Ref<engine::AudioSource> source;
  std::shared_ptr<engine::AudioClip> shootClip, hitClip, bounceClip, winClip;
  std::vector<engine::Color> backgroundColors;

  // ---- working state (read by tests and the punch)
  engine::Vec2 startScreenPosition;
  engine::Vec3 startPoint;
  engine::Vec3 lastHitPoint;
  engine::Vec3 lastDir;
  std::vector<engine::Vec3> points;
  int grappleBounceLayer = -1;
  engine::Ref<engine::GameObject> finishLine;
  bool lastHit = false;
  int flyHash = 0, returnHash = 0, grabHash = 0;
  int hits = 0;
  engine::RoutineHandle throwGrappleRoutine;

  // The controller of the loaded level, or null.
  static GrappleShooter* Instance();
  bool IsPlaying() const { return isPlaying_; }
  void SetPlaying(bool on) { isPlaying_ = on; }
  const std::shared_ptr<engine::Template>& PunchDistortion() const { return punchDistortion; }

  // Plays `clip` once on `source`; offered to scene bindings such as animation events.
  void PlayClip(std::shared_ptr<engine::AudioClip> clip);

  void OnFingerDown(const engine::Finger& finger);
  void OnFingerUpdate(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);

  // Builds the path from `from` along `dir` into `points`, the anchor and `lastHit`.
  void TryStickGrapple(engine::Vec3 from, engine::Vec3 dir);
  // One ray against grappleLayers; true with `hit` filled when something is struck.
  bool WillGrappleHook(engine::Vec3 from, engine::Vec3 dir, float range, engine::RaycastHit& hit) const;
  engine::Routine ThrowGrapple(std::vector<engine::Vec3> targets);

  // Hand goal, forwarded by IKHelper from the character's animator.
  void OnAnimatorIK(int layer) override;

  void OnCreate() override;
  void BeforeFirstFrame() override;
  void EveryFrame() override;
  void OnDestroyed() override;

 private:
  // Where a path leaves: the launch point, or the face of the grapple surface it lies in
  // (then `face`, if given, is that face's hit); see the top of this file.
  engine::Vec3 ThrowStart(engine::RaycastHit* face) const;
  // The aim's path from ThrowStart along `dir`.
  void TraceFromLaunch(engine::Vec3 dir);
  // Bounce off or stick to what `hit` struck, travelling along `lastDir`.
  void Strike(const engine::RaycastHit& hit);
  // The anchor on the surface `hit` struck, facing into it.
  void StickTo(const engine::RaycastHit& hit);
  void ShowTrajectory();
  void CheckFinish();
  void Play(const std::shared_ptr<engine::AudioClip>& clip);
  void FireTipTrigger(int hash);
  float PlaneZ() const;

  bool isPlaying_ = false;
  engine::Vec3 traceStart_;  // first point of the latest path
  engine::RaycastPath path_;  // the latest path query, its storage kept between aims
  int downId_ = 0, updateId_ = 0, upId_ = 0;
};
