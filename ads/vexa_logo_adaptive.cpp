/*
 * Trims the logo's height by the screen's proportions and switches the login gate's object on when
 * asked. OnCreate looks up the RectTransform that SetLogo changes, so it has to run first.
 */
#include "ads/vexa_logo_adaptive.h"

#include <cmath>

#include "engine/runtime/application.h"
#include "engine/runtime/log.h"

ENGINE_COMPONENT(VexaLogoAdaptive) {
  t.Field("FirstIn", &VexaLogoAdaptive::FirstIn)
      .Op("SetLogo", &VexaLogoAdaptive::SetLogo)
      .Op("ActivateFirstIn", &VexaLogoAdaptive::ActivateFirstIn);
}

void VexaLogoAdaptive::OnCreate() { logoTransform = gameObject().GetComponent<engine::RectTransform>(); }

// The casts keep the fraction; whole-number division would turn 2400 / 1080 into 2 instead of
// 2.22.
float VexaLogoAdaptive::GetScreenScale() const {
  return static_cast<float>(engine::Application::screenHeight()) /
         static_cast<float>(engine::Application::screenWidth());
}

void VexaLogoAdaptive::SetLogo() {
  if (!logoTransform) {
    engine::Log::Error("VexaLogoAdaptive on '" + name() + "': the object has no RectTransform to fit");
    return;
  }
  // A 1080 x 2400 screen gives 2.22 and loses 300, 1080 x 2160 gives 2.0 and loses 200, 1080 x
  // 1920 gives 1.78 and loses nothing. The cut is taken from the current height, so a further call
  // shrinks the logo again.
  float ratio = GetScreenScale();
  if (ratio > 2.0f) logoTransform->sizeDelta.y -= 300;
  else if (std::fabs(ratio - 2.0f) < 0.01f) logoTransform->sizeDelta.y -= 200;
}

void VexaLogoAdaptive::ActivateFirstIn() {
  if (!FirstIn) {
    engine::Log::Error("VexaLogoAdaptive on '" + name() + "': FirstIn is not set, the login gate cannot start");
    return;
  }
  FirstIn->SetActive(true);
}
