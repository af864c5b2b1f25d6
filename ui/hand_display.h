#pragma once
// The tutorial hand: a hand picture that follows the finger (and the mouse pointer, which it
// hides), pressed-looking while a finger touches. It survives every scene load.
// Guarantees: between a finger-down and the next finger-up (of any finger) the hand shows
// the touching look and follows every touching finger's updates; otherwise the idle look at
// the mouse position. On a canvas with a scaler the hand keeps its share of the screen and
// stays under the finger. Its finger handlers go with it when it is destroyed.
#include <string>

#include "engine/input/finger.h"
#include "engine/runtime/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class HandDisplay : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> hand;
  engine::Ref<engine::Image> handImg;
  std::string noTouchSprite;
  std::string touchSprite;
  // Negative x: the picture is drawn mirrored left to right.
  engine::Vec3 noTouchScale{-4, 4, 4};
  engine::Vec3 touchScale{-2, 2, 2};
  bool isTouching = false;

  void BeforeFirstFrame() override;
  void EveryFrame() override;
  void OnDestroyed() override;

  void OnFingerDown(const engine::Finger& finger);
  void OnFingerUpdate(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);

 private:
  void Look(engine::Vec3 scale, const std::string& sprite);
  // Moves the hand to a point given in screen pixels, in its canvas's units.
  void PlaceAt(engine::Vec2 screenPixels);
  int downId_ = 0, updateId_ = 0, upId_ = 0;
};
