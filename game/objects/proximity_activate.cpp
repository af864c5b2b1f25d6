/*
 * Each frame compares the stored activeState with a fresh IsTargetNear answer and acts on the
 * change between them. The change sets alpha to 1 or -1, which serves both as the signed fade rate
 * of the sign and, clamped to 0..1, as the panel's goal. BeforeFirstFrame has to record
 * originRotation first, because an inactive sign turns back to it.
 */
#include "game/objects/proximity_activate.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/runtime/time.h"

void ProximityActivate::BeforeFirstFrame() {
  originRotation = transform().rotation();
  // EveryFrame only sets alpha on a change, so the starting state needs its direction here.
  alpha = activeState ? 1.f : -1.f;
  if (!activator)
    if (engine::Camera* cam = engine::Camera::main()) activator = &cam->gameObject();
  if (infoIcon) infoIcon->SetActive(static_cast<bool>(infoPanel));
}

bool ProximityActivate::LooksAt(engine::Vec3 point) const {
  const engine::Transform& viewer = activator->transform();
  return Dot(viewer.forward(), (point - viewer.position()).Normalized()) > LOOK_DOT;
}

bool ProximityActivate::IsTargetNear() const {
  if (!activator || !distanceActivator) return false;
  engine::Vec3 d = distanceActivator->transform().position() - activator->transform().position();
  // Comparing squares avoids a root. A target exactly at distance counts as far, so a distance of
  // 0 never activates the sign.
  if (d.SqrLength() >= distance * distance) return false;
  if (lookAtActivator && LooksAt(lookAtActivator->transform().position())) return true;
  return target && LooksAt(target->transform().position());
}

void ProximityActivate::EveryFrame() {
  float dt = engine::Time::deltaTime();
  bool near = IsTargetNear();
  if (activeState && !near) {
    activeState = false;
    alpha = -1;
    // Walking away also closes the panel, so it stays shut on return until space is pressed again.
    enableInfoPanel = false;
  } else if (!activeState && near) {
    alpha = 1;
    activeState = true;
  }
  if (target) target->SetAlpha(target->alpha + alpha * dt);
  if (infoPanel) {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) enableInfoPanel = !enableInfoPanel;
    float goal = enableInfoPanel ? engine::Clamp01(alpha) : 0.f;
    // Closes a share of the remaining gap: a 0.02 s frame covers 0.2 of it. The cap at 1 keeps
    // frames longer than 0.1 s from overshooting the goal.
    infoPanel->SetAlpha(infoPanel->alpha + (goal - infoPanel->alpha) * std::min(dt * PANEL_RATE, 1.f));
  }
  if (lookAtCamera) {
    engine::Transform& t = transform();
    targetRotation = activeState && activator
                         ? engine::Quat::LookRotation(activator->transform().position() - t.position())
                         : originRotation;
    t.SetRotation(engine::Quat::Slerp(t.rotation(), targetRotation, std::min(dt, 1.f)));
  }
}

ENGINE_COMPONENT(ProximityActivate) {
  t.Field("distanceActivator", &ProximityActivate::distanceActivator)
      .Field("lookAtActivator", &ProximityActivate::lookAtActivator)
      .Field("distance", &ProximityActivate::distance)
      .Field("activator", &ProximityActivate::activator)
      .Field("activeState", &ProximityActivate::activeState)
      .Field("target", &ProximityActivate::target)
      .Field("lookAtCamera", &ProximityActivate::lookAtCamera)
      .Field("enableInfoPanel", &ProximityActivate::enableInfoPanel)
      .Field("infoIcon", &ProximityActivate::infoIcon)
      .Field("infoPanel", &ProximityActivate::infoPanel);
}
