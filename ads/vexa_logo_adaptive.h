#pragma once
// Fits the publisher's logo to tall screens once, before its first frame, and activates the
// login gate when the startup scene's timed event asks. Ratio is screen height / width:
// above 2.0 the logo loses 300 layout units of height, within 0.01 of 2.0 (and not above) 200;
// the width is never touched.
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"
#include "engine/ui/rect_transform.h"

class VexaLogoAdaptive : public engine::Component {
 public:
  // The object carrying the login gate; inactive until ActivateFirstIn.
  engine::Ref<engine::GameObject> FirstIn;

  void OnCreate() override;
  void BeforeFirstFrame() override { SetLogo(); }

  void SetLogo();
  float GetScreenScale() const;
  void ActivateFirstIn();

 private:
  engine::Ref<engine::RectTransform> logoTransform;
};
