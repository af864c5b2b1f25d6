/*
 * Moves the character and then turns it, once per frame, so a step uses the heading from before
 * that frame's mouse turn. Velocity passes through two stages: movement is the wanted one, set
 * from input or gravity, and finalMovement trails it and is what the controller receives. OnCreate
 * fetches that controller; without one only the looking part works.
 */
#include "game/objects/simple_character_motor.h"

#include "engine/input/input.h"
#include "engine/runtime/time.h"

void SimpleCharacterMotor::OnCreate() {
  controller = gameObject().GetComponent<engine::CharacterController>();
  engine::Cursor::SetLockState(cursorLockMode);
  engine::Cursor::SetVisible(cursorVisible);
  targetRotation = engine::Quat::Identity();
  targetPivotRotation = engine::Quat::Identity();
}

void SimpleCharacterMotor::EveryFrame() {
  UpdateTranslation();
  UpdateLook();
}

void SimpleCharacterMotor::UpdateTranslation() {
  if (!controller) return;
  float dt = engine::Time::deltaTime();
  if (controller->isGrounded()) {
    float h = engine::Input::GetAxis("Horizontal");
    float v = engine::Input::GetAxis("Vertical");
    speed = engine::Input::GetKey(engine::KeyCode::LeftShift) ? runSpeed : walkSpeed;
    // Replaces the whole vector, so for an upright character landing also clears the fall speed
    // built up in the air.
    movement = transform().TransformDirection({h * speed, 0, v * speed});
  } else {
    // Adds up frame by frame: at 9.8 and 0.02 s each airborne frame takes 0.196 off the vertical
    // speed.
    movement.y -= gravity * dt;
  }
  // With an acceleration of 1 and a 0.02 s frame, 2 percent of the gap closes. The clamp stops a
  // long frame from passing the wanted velocity.
  finalMovement += (movement - finalMovement) * engine::Clamp(dt * movementAcceleration, 0, 1);
  controller->Move(finalMovement * dt);
}

void SimpleCharacterMotor::UpdateLook() {
  float dt = engine::Time::deltaTime();
  float my = engine::Input::GetAxis("Mouse Y");
  float mx = engine::Input::GetAxis("Mouse X");
  float s = invertY ? -1.f : 1.f;
  engine::Transform& t = transform();
  // Built from the current rotation, not the previous target, so each frame's goal holds only that
  // frame's mouse motion.
  targetRotation = t.localRotation() * engine::Quat::AngleAxis(mx * lookSpeed * dt, engine::Vec3::Up());
  t.SetLocalRotation(engine::Quat::Slerp(t.localRotation(), targetRotation, dt * LOOK_BLEND));
  if (!cameraPivot) return;
  engine::Transform& p = cameraPivot->transform();
  targetPivotRotation = p.localRotation() * engine::Quat::AngleAxis(my * s * lookSpeed * dt, engine::Vec3::Right());
  p.SetLocalRotation(engine::Quat::Slerp(p.localRotation(), targetPivotRotation, dt * LOOK_BLEND));
}

ENGINE_COMPONENT(SimpleCharacterMotor) {
  t.Field("cursorLockMode", &SimpleCharacterMotor::cursorLockMode)
      .Field("cursorVisible", &SimpleCharacterMotor::cursorVisible)
      .Field("walkSpeed", &SimpleCharacterMotor::walkSpeed)
      .Field("runSpeed", &SimpleCharacterMotor::runSpeed)
      .Field("gravity", &SimpleCharacterMotor::gravity)
      .Field("cameraPivot", &SimpleCharacterMotor::cameraPivot)
      .Field("lookSpeed", &SimpleCharacterMotor::lookSpeed)
      .Field("invertY", &SimpleCharacterMotor::invertY)
      .Field("movementAcceleration", &SimpleCharacterMotor::movementAcceleration);
}
