/*
 * Switches between the panels of a tabbed canvas. Each tab button calls Show with its own panel,
 * which hides the whole GamePanel list and then activates that one.
 */
#include "ui/canvas_manager.h"

#include "engine/runtime/ref_codec.h"
#include "engine/runtime/type_registry.h"
#include "ui/panel_buttons.h"

ENGINE_COMPONENT(CanvasManager) {
  t.Field("GamePanel", &CanvasManager::GamePanel)
      .Field("LoginButton", &CanvasManager::LoginButton)
      .Field("LoginPanel", &CanvasManager::LoginPanel)
      .Field("AdsButton", &CanvasManager::AdsButton)
      .Field("AdsPanel", &CanvasManager::AdsPanel)
      .Field("PayButton", &CanvasManager::PayButton)
      .Field("PayPanel", &CanvasManager::PayPanel)
      .Field("OtherMethodsButton", &CanvasManager::OtherMethodsButton)
      .Field("OtherMethodsPanel", &CanvasManager::OtherMethodsPanel)
      .Op("ResetPanel", &CanvasManager::ResetPanel);
}

void CanvasManager::BeforeFirstFrame() {
  // The handler reads the panel member at click time, so a panel assigned after this binding is
  // still the one shown.
  panel::OnClick(LoginButton, this, [](CanvasManager& c) { c.Show(c.LoginPanel); });
  panel::OnClick(AdsButton, this, [](CanvasManager& c) { c.Show(c.AdsPanel); });
  panel::OnClick(PayButton, this, [](CanvasManager& c) { c.Show(c.PayPanel); });
  panel::OnClick(OtherMethodsButton, this, [](CanvasManager& c) { c.Show(c.OtherMethodsPanel); });
}

void CanvasManager::ResetPanel() {
  for (const auto& p : GamePanel)
    if (p) p->SetActive(false);
}

// Hiding comes first because the chosen panel may itself be in GamePanel; the other order would
// hide it again. A panel left out of that list stays visible when another tab is chosen.
void CanvasManager::Show(const engine::Ref<engine::GameObject>& panel) {
  ResetPanel();
  if (panel) panel->SetActive(true);
}
