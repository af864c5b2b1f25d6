/*
 * Turns finger drags into a bouncing rope path and then carries the character along it. Each drag
 * update retraces the path into `points`, `lastHit` and the position of `grapple`; a release hands
 * a copy of `points` to the ThrowGrapple routine, which adds the two ends itself. Aiming stays
 * possible while a throw runs, so both sides write the trajectory line, the tip and the hand goal.
 * BeforeFirstFrame has to run before any of this, as it resolves the bounce layer and subscribes
 * to touch; OnDestroyed undoes the subscriptions. CheckFinish ends play through `isPlaying_`,
 * which the update and release handlers test first.
 */
#include "game/grapple/grapple_shooter.h"

#include "engine/input/touch.h"
#include "engine/media/camera.h"
#include "engine/media/haptics.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/time.h"
#include "game/level/level_manager.h"

using engine::Vec3;

namespace {

// Holds the controller created last: each OnCreate overwrites it.
engine::Ref<GrappleShooter> g_instance;

// Does nothing for an unset reference, so callers can move optional scene objects without testing
// them first.
void MoveTo(const engine::Ref<engine::GameObject>& o, Vec3 p) {
  if (o) o->transform().SetPosition(p);
}

// An unset object reads as a default Vec3, which callers cannot tell from a real position; test
// the reference first where that matters.
Vec3 PositionOf(const engine::Ref<engine::GameObject>& o) { return o ? o->transform().position() : Vec3{}; }

// The throw edits lines that aiming may refill at any time (a drag during a pull), so it only
// touches points that exist: a shorter refilled line must not end the pull half-way.
void SetFirstPoint(const engine::Ref<engine::LineRenderer>& line, Vec3 p) {
  if (line && line->positionCount() > 0) line->SetPosition(0, p);
}

// Shifts every point down one place, then cuts the last: A, B, C becomes B, C. An empty line is
// left alone, as its count must not go below zero.
void DropFirstPoint(const engine::Ref<engine::LineRenderer>& line) {
  if (!line || line->positionCount() == 0) return;
  for (int k = 0; k + 1 < line->positionCount(); ++k) line->SetPosition(k, line->GetPosition(k + 1));
  line->SetPositionCount(line->positionCount() - 1);
}

}  // namespace

// Looks the trigger names up once; FireTipTrigger then works with the ids.
GrappleShooter::GrappleShooter()
    : flyHash(engine::Animator::ParameterId("fly")),
      returnHash(engine::Animator::ParameterId("return")),
      grabHash(engine::Animator::ParameterId("grab")) {}

GrappleShooter* GrappleShooter::Instance() { return g_instance.get(); }

void GrappleShooter::OnCreate() { g_instance = this; }

void GrappleShooter::BeforeFirstFrame() {
  isPlaying_ = true;
  if (endConfetti) endConfetti->SetActive(false);
  grappleBounceLayer = engine::Physics::NameToLayer(grappleBounceLayerName);
  MoveTo(grappleTip, PositionOf(origin));
  // The colour error depends only on the list being empty, with or without a camera. Colours
  // without a main camera are skipped silently.
  if (engine::Camera* cam = engine::Camera::main(); cam && !backgroundColors.empty())
    cam->backgroundColor = backgroundColors[engine::Random::Range(0, static_cast<int>(backgroundColors.size()))];
  else if (backgroundColors.empty())
    engine::Log::Error("GrappleShooter: no background colours set; the camera keeps its own");
  if (grappleLineTrajectory) grappleLineTrajectory->SetPositionCount(0);
  finishLine = engine::Engine::Current().FindWithTag("Finish");
  if (!finishLine) engine::Log::Error("GrappleShooter: no object tagged \"Finish\"; this level cannot be won");
  // The handlers capture `this`, so the ids are kept for OnDestroyed to remove them before the
  // object goes away.
  downId_ = engine::Touch::OnFingerDown().Add([this](const engine::Finger& f) { OnFingerDown(f); }, this);
  updateId_ = engine::Touch::OnFingerUpdate().Add([this](const engine::Finger& f) { OnFingerUpdate(f); }, this);
  upId_ = engine::Touch::OnFingerUp().Add([this](const engine::Finger& f) { OnFingerUp(f); }, this);
}

void GrappleShooter::OnDestroyed() {
  // Zero means BeforeFirstFrame never subscribed. The three ids are set together, so testing one
  // covers them all.
  if (downId_ == 0) return;
  engine::Touch::OnFingerDown().Remove(downId_);
  engine::Touch::OnFingerUpdate().Remove(updateId_);
  engine::Touch::OnFingerUp().Remove(upId_);
  downId_ = updateId_ = upId_ = 0;
}

void GrappleShooter::EveryFrame() { CheckFinish(); }

// The z that path points and the anchor are placed at, read afresh from `moveTarget`; 0 when that
// is unset.
float GrappleShooter::PlaneZ() const { return moveTarget ? moveTarget->transform().position().z : 0.f; }

// ---------------------------------------------------------------- aiming

void GrappleShooter::OnFingerDown(const engine::Finger& finger) { startScreenPosition = finger.screenPosition; }

void GrappleShooter::OnFingerUpdate(const engine::Finger& finger) {
  if (!isPlaying_) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !moveTarget || !origin) return;
  float depth = engine::Distance(moveTarget->transform().position(), cam->transform().position());
  // The drag's start is kept in screen space and converted again on each update, so both ends of
  // the drag go through the camera as it stands now, even if it moved since the finger went down.
  startPoint = cam->ScreenToWorldPoint({startScreenPosition.x, startScreenPosition.y, depth});
  lastHitPoint = finger.GetWorldPosition(depth, cam);
  lastHitPoint.z = PlaneZ();
  MoveTo(grappleHandIK, lastHitPoint);
  MoveTo(grappleTip, PositionOf(origin));
  // A shorter drag leaves `points`, the anchor and `lastHit` from the previous aim in place, and a
  // release would throw along those.
  if (engine::Distance(lastHitPoint, startPoint) < DIR_BUFFER) return;

  if (grappleLineTrajectory) grappleLineTrajectory->SetEnabled(true);
  // Must be cleared before tracing, because the trace allows only MAX_HITS - hits further bounces.
  hits = 0;
  points.clear();
  Vec3 dir = (lastHitPoint - startPoint).Normalized();
  lastHit = false;
  TraceFromLaunch(dir);
  // Only a bounce point turns the tip; on a path without bounces `points` is empty and the tip
  // keeps its rotation.
  if (!points.empty() && grappleTip) {
    Vec3 tip = grappleTip->transform().position();
    grappleTip->transform().SetRotation(engine::Quat::LookRotation(points[0] - tip));
  }
  ShowTrajectory();
}

// Draws start, bounce points and anchor, so two bounces give four points. It runs after the trace,
// which sets both the start and the anchor's position.
void GrappleShooter::ShowTrajectory() {
  if (!grappleLineTrajectory) return;
  std::vector<Vec3> path;
  path.reserve(points.size() + 2);
  path.push_back(traceStart_);
  path.insert(path.end(), points.begin(), points.end());
  path.push_back(PositionOf(grapple));
  grappleLineTrajectory->SetPositionCount(static_cast<int>(path.size()));
  grappleLineTrajectory->SetPositions(path);
}

Vec3 GrappleShooter::ThrowStart(engine::RaycastHit* face) const {
  const Vec3 launch = PositionOf(origin);
  if (face) *face = {};
  // A sphere of radius 0 finds the colliders that contain the launch point itself.
  std::vector<engine::Collider*> inside = engine::Physics::OverlapSphere(launch, 0, grappleLayers);
  if (inside.empty() || !moveTarget) return launch;
  // Back along the reach, from the launch point toward the root.
  Vec3 back = moveTarget->transform().position() - launch;
  const float reach = back.Length();
  if (reach < 1e-4f) return launch;  // launch point on the root: no side to leave by
  back = back / reach;
  // Cast from beyond each enclosing collider back toward the launch point: where it enters
  // that collider is its face on the root's side. The entry farthest out leaves them all.
  engine::RaycastHit best;
  for (engine::Collider* c : inside) {
    // Longer than the diagonal of the collider's bounds, so the cast starts outside it. Example:
    // launch at x = 5, root at x = 4, a 2 x 2 x 2 wall from x = 4.6 to 6.6. `far` is about 3.46 +
    // 1 + 1 = 5.46, the ray runs from x = -0.46 toward 5 and enters at 4.6, which is returned.
    const float far = c->bounds().size().Length() + reach + 1;
    // All hits are needed, since other colliders may stand in front of `c`; the test below keeps
    // those on `c` alone.
    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(launch + back * far, back * -1.f, far, grappleLayers))
      if (h.collider == c && (!best.collider || engine::Distance(h.point, launch) > engine::Distance(best.point, launch)))
        best = h;
  }
  if (!best.collider) return launch;
  if (face) *face = best;
  return best.point;
}

void GrappleShooter::TraceFromLaunch(Vec3 dir) {
  engine::RaycastHit face;
  traceStart_ = ThrowStart(&face);
  // Set before Strike, which reflects `lastDir`. With a face normal of (-1, 0, 0), aiming along
  // (1, 0, 0) gives a dot product of -1 and strikes the face; aiming away gives a positive one and
  // traces freely.
  lastDir = {dir.x, dir.y, 0};
  // Aimed into the face the character rests against: struck where the throw begins.
  if (face.collider && engine::Dot(lastDir, face.normal) < 0) {
    face.distance = 0;
    Strike(face);
    return;
  }
  TryStickGrapple(traceStart_, dir);
}

// The whole bounce path in one query: each ray as WillGrappleHook casts it, each bounce point
// moved onto the play plane and each direction kept in it.
void GrappleShooter::TryStickGrapple(Vec3 from, Vec3 dir) {
  engine::RaycastPathSettings s;
  s.maxDistance = grappleRange;
  s.mask = grappleLayers;
  // The range test keeps the shift defined: shifting by -1, the value before a layer is resolved,
  // or by 32 and more is undefined behaviour.
  if (grappleBounceLayer >= 0 && grappleBounceLayer < 32) s.bounceLayers = engine::LayerMask(1u << grappleBounceLayer);
  // Counts a bounce already made in Strike: after one, 499 remain.
  s.maxBounces = MAX_HITS - hits;
  s.inPlaneZ = true;
  s.planeZ = PlaneZ();
  engine::Physics::RaycastPath(from, dir, s, path_);
  // The first `bounces` hits are the reflections. A hit that ends the path comes last and is left
  // to StickTo, so it never enters `points`.
  for (int i = 0; i < path_.bounces; ++i) points.push_back({path_.hits[i].point.x, path_.hits[i].point.y, s.planeZ});
  hits += path_.bounces;
  lastDir = path_.lastDirection;
  if (path_.stuck) {
    StickTo(path_.hits.back());
    return;
  }
  // Nothing to stick to: the anchor goes to the end of the range, but with `lastHit` false the
  // throw stops at the last bounce point.
  MoveTo(grapple, path_.lastOrigin + lastDir.Normalized() * grappleRange);
  lastHit = false;
}

void GrappleShooter::Strike(const engine::RaycastHit& hit) {
  // Once MAX_HITS is reached, even a bounce wall is stuck to, which ends the path.
  if (hits < MAX_HITS && hit.collider && hit.collider->gameObject().layer() == grappleBounceLayer) {
    ++hits;
    Vec3 p{hit.point.x, hit.point.y, PlaneZ()};
    points.push_back(p);
    // Travelling along (1, -1, 0) into a wall with normal (-1, 0, 0) continues along (-1, -1, 0).
    TryStickGrapple(p, engine::Reflect(lastDir, hit.normal));
    return;
  }
  StickTo(hit);
}

void GrappleShooter::StickTo(const engine::RaycastHit& hit) {
  // Makes the throw add the anchor's position as its last target.
  lastHit = true;
  if (grapple) {
    grapple->transform().SetPosition({hit.point.x, hit.point.y, PlaneZ()});
    grapple->transform().SetRotation(engine::Quat::LookRotation(-hit.normal));
    grapple->SetActive(true);
  }
}

bool GrappleShooter::WillGrappleHook(Vec3 from, Vec3 dir, float range, engine::RaycastHit& hit) const {
  // A drag with no in-plane component gives no direction: nothing can be struck along it.
  if (dir.SqrLength() == 0) return false;
  return engine::Physics::Raycast(from, dir, hit, range, grappleLayers);
}

void GrappleShooter::OnAnimatorIK(int /*layer*/) {
  if (!anim || !grappleHandIK) return;
  // The goal object follows the finger while aiming and sits on the next path point during a pull.
  anim->SetIKPosition(engine::LimbGoal::LeftHand, grappleHandIK->transform().position());
  anim->SetIKPositionWeight(engine::LimbGoal::LeftHand, 1);
}

// ---------------------------------------------------------------- throw and travel

void GrappleShooter::OnFingerUp(const engine::Finger&) {
  if (!isPlaying_) return;
  // Stopping skips the routine's closing steps, so the rope may still be showing; the new throw
  // sets its lines up again itself.
  if (throwGrappleRoutine) StopRoutine(throwGrappleRoutine);
  engine::Haptics::LightImpact();
  Play(shootClip);
  // `points` is copied into the routine, so a later aim can clear it without changing this throw.
  throwGrappleRoutine = StartRoutine(ThrowGrapple(points));
}

engine::Routine GrappleShooter::ThrowGrapple(std::vector<Vec3> targets) {
  if (grappleLine) grappleLine->SetEnabled(true);
  if (grappleLineTrajectory) grappleLineTrajectory->SetEnabled(false);
  // Worked out again from where the character is now, which may differ from the aim when a running
  // throw was interrupted.
  targets.insert(targets.begin(), ThrowStart(nullptr));
  if (lastHit) targets.push_back(PositionOf(grapple));
  const float z = PlaneZ();
  FireTipTrigger(flyHash);
  // Start, two bounces and an anchor make four targets and three segments. With no bounce and no
  // hit there are zero segments: both loops are skipped and the rope is put away at once.
  const int segments = static_cast<int>(targets.size()) - 1;

  for (int i = 0; i < segments; ++i) {
    const Vec3 from = targets[i];  // rope point i, fixed while this segment grows
    if (grappleLine) {
      grappleLine->SetPositionCount(i + 2);
      // From the second segment on, this also puts the previous end exactly on its corner, since
      // the loop below can leave at t > 1 without having drawn t = 1.
      grappleLine->SetPosition(i, from);
      grappleLine->SetPosition(i + 1, from);
    }
    const float lineDist = engine::Distance(from, targets[i + 1]);
    float t = 0;
    do {
      Vec3 end = from + (targets[i + 1] - from) * engine::Clamp01(t);
      if (grappleLine && grappleLine->positionCount() > i + 1) grappleLine->SetPosition(i + 1, end);
      MoveTo(grappleTip, end);
      // At t = 0 the end equals `from`, which gives no direction to look along.
      if (end != from && grappleTip) grappleTip->transform().SetRotation(engine::Quat::LookRotation(end - from));
      co_await engine::NextPhysicsStep{};
      // At speed 5 over length 2 with a 0.02 s step, t grows by 0.05, so about 20 steps. A
      // zero-length segment makes t infinite or NaN; either fails `t <= 1`, so the loop ends after
      // one step.
      t += engine::Time::deltaTime() * grappleLineSpeed / lineDist;
    } while (t <= 1);
    Play(i == segments - 1 ? hitClip : bounceClip);
    engine::Haptics::LightImpact();
  }

  FireTipTrigger(grabHash);
  for (int i = 0; i < segments; ++i) {
    const float lineDist = engine::Distance(targets[i], targets[i + 1]);
    float t = 0;
    do {
      // Read on every step so that the lines stay attached to the launch point while the character
      // is pulled.
      Vec3 launch = PositionOf(origin);
      SetFirstPoint(grappleLine, launch);
      SetFirstPoint(grappleLineTrajectory, launch);
      MoveTo(grappleHandIK, targets[i + 1]);
      float c = engine::Clamp01(t);
      // Moves the root itself along the targets in x and y; z stays as it was when the throw
      // began.
      MoveTo(moveTarget, {targets[i].x + (targets[i + 1].x - targets[i].x) * c,
                          targets[i].y + (targets[i + 1].y - targets[i].y) * c, z});
      co_await engine::NextPhysicsStep{};
      t += engine::Time::deltaTime() * grapplePullSpeed / lineDist;
    } while (t <= 1);
    engine::Haptics::LightImpact();
    // The corner just passed leaves both lines, and the next point becomes the one pinned to the
    // launch point. A rope of four points is down to one after three segments.
    DropFirstPoint(grappleLineTrajectory);
    DropFirstPoint(grappleLine);
  }

  FireTipTrigger(returnHash);
  if (grappleLine) grappleLine->SetEnabled(false);
  // Aiming during the pull may have switched the trajectory back on.
  if (grappleLineTrajectory) grappleLineTrajectory->SetEnabled(false);
  MoveTo(grappleTip, PositionOf(origin));
}

void GrappleShooter::FireTipTrigger(int hash) {
  // The character follows the throw with the tip: throwing, pulled along, back to rest.
  for (const engine::Ref<engine::Animator>& a : {grappleTipAnim, anim}) {
    if (!a) continue;
    // Clears a trigger still pending from an earlier throw before setting it again.
    a->ResetTrigger(hash);
    a->SetTrigger(hash);
  }
}

// ---------------------------------------------------------------- finish and sounds

void GrappleShooter::CheckFinish() {
  if (!isPlaying_ || !finishLine || !origin) return;
  // Strictly past: a launch point exactly at the line's x has not won yet.
  if (origin->transform().position().x <= finishLine->transform().position().x) return;
  // Cleared first, so the win happens once and further drags and releases are ignored. A throw
  // already running is not stopped by it.
  isPlaying_ = false;
  if (endConfetti) endConfetti->SetActive(true);
  if (LevelManager* lm = LevelManager::Instance()) lm->ShowWin();
  else engine::Log::Error("GrappleShooter: finish reached but there is no level manager to show the win");
  Play(winClip);
  engine::Haptics::Success();
}

void GrappleShooter::Play(const std::shared_ptr<engine::AudioClip>& clip) {
  // Source and clips are optional; a missing one means silence.
  if (source && clip) source->PlayOnce(clip);
}

void GrappleShooter::PlayClip(std::shared_ptr<engine::AudioClip> clip) { Play(clip); }

// Registers the settings under these names, with PlayClip as a callable operation. Working state
// such as `points` is left out.
ENGINE_COMPONENT(GrappleShooter) {
  t.Field("origin", &GrappleShooter::origin)
      .Field("grapple", &GrappleShooter::grapple)
      .Field("grappleHandIK", &GrappleShooter::grappleHandIK)
      .Field("grappleTip", &GrappleShooter::grappleTip)
      .Field("grappleTipAnim", &GrappleShooter::grappleTipAnim)
      .Field("grappleLine", &GrappleShooter::grappleLine)
      .Field("grappleLineTrajectory", &GrappleShooter::grappleLineTrajectory)
      .Field("anim", &GrappleShooter::anim)
      .Field("grappleLineSpeed", &GrappleShooter::grappleLineSpeed)
      .Field("grapplePullSpeed", &GrappleShooter::grapplePullSpeed)
      .Field("grappleRange", &GrappleShooter::grappleRange)
      .Field("grappleLayers", &GrappleShooter::grappleLayers)
      .Field("grappleBounceLayerName", &GrappleShooter::grappleBounceLayerName)
      .Field("moveTarget", &GrappleShooter::moveTarget)
      .Field("endConfetti", &GrappleShooter::endConfetti)
      .Field("punchDistortion", &GrappleShooter::punchDistortion)
      .Field("source", &GrappleShooter::source)
      .Field("shootClip", &GrappleShooter::shootClip)
      .Field("hitClip", &GrappleShooter::hitClip)
      .Field("bounceClip", &GrappleShooter::bounceClip)
      .Field("winClip", &GrappleShooter::winClip)
      .Field("backgroundColors", &GrappleShooter::backgroundColors)
      .Op("PlayClip", &GrappleShooter::PlayClip);
}
