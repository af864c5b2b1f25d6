#pragma once
// A keyboard-and-mouse walker: the "Horizontal" and "Vertical" axes move the character on the
// ground (left Shift runs), gravity pulls it off ledges, the mouse turns the body about its up
// axis and the camera pivot about its right axis.
// While airborne the input is ignored and the wanted velocity keeps its ground value across,
// only falling faster; the applied velocity blends toward the wanted one at
// `movementAcceleration` per second, and both turns blend at 15 per second.
// Needs a CharacterController on its own object; without a `cameraPivot` only the body turns.
#include "engine/input/cursor.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"

class SimpleCharacterMotor : public engine::Component {
 public:
  static constexpr float LOOK_BLEND = 15;

  // ---- settings
  engine::CursorLockMode cursorLockMode = engine::CursorLockMode::Locked;
  bool cursorVisible = false;
  float walkSpeed = 2;
  float runSpeed = 4;
  float gravity = 9.8f;
  engine::Ref<engine::GameObject> cameraPivot;
  float lookSpeed = 45;
  bool invertY = true;
  float movementAcceleration = 1;

  // ---- state
  engine::Ref<engine::CharacterController> controller;
  engine::Vec3 movement;
  engine::Vec3 finalMovement;
  float speed = 0;
  engine::Quat targetRotation;
  engine::Quat targetPivotRotation;

  void OnCreate() override;
  void EveryFrame() override;

 private:
  void UpdateTranslation();
  void UpdateLook();
};
