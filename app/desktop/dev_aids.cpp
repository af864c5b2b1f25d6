/*
 * Builds and tears down two debug objects at run time, with game components looked up by name in
 * the type registry. The held reference doubles as the on/off state: it is set only once the
 * component has been added, so a failed lookup destroys the half-built object and leaves the aid
 * off.
 */
#include "app/desktop/dev_aids.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/time.h"
#include "engine/runtime/type_registry.h"
#include <cstdio>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace desktop {

namespace {
// Components of the game are made through the registry: the window front end links no game code.
bool Add(engine::GameObject& obj, const char* type) {
  const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(type);
  if (!info) {
    engine::Log::Error(std::string("developer aid: no component type ") + type);
    return false;
  }
  obj.AddComponent(info->create(), info);
  return true;
}

// The label as the aid writes it once the wheel moves: two decimals, no trailing zeros.
std::string Shown(float scale) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(scale));
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  // The point itself ends the loop above, so 10.00 becomes "10." there and "10" here, keeping the
  // zero of the ten.
  if (s.back() == '.') s.pop_back();
  return "Time Scale : " + s;
}

void Off(engine::Engine& e, engine::Ref<engine::GameObject>& obj) {
  if (obj) e.Destroy(obj.get());
  obj.reset();
}
}  // namespace

void DevAids::SetFrameTime(engine::Engine& e, bool on) {
  if (on == frameTime()) return;
  if (!on) return Off(e, fps_);
  engine::GameObject* obj = e.CreateObject(kFpsObject);
  e.KeepAcrossSceneLoads(obj);
  if (Add(*obj, "FPSDisplay")) fps_ = obj;
  else e.Destroy(obj);
}

void DevAids::SetTimeScale(engine::Engine& e, bool on) {
  if (on == timeScale()) return;
  if (!on) {
    Off(e, scale_);
    engine::Time::SetTimeScale(1);
    // Both values go back to constants, not to ones saved when the aid was switched on.
    e.time().fixedDeltaTime = 0.02f;
    return;
  }
  engine::GameObject* root = e.CreateObject(kTimeScaleObject);
  e.KeepAcrossSceneLoads(root);
  root->AddComponent<engine::Canvas>()->sortingOrder = 200;
  engine::GameObject* label = e.CreateObject("TimeScaleLabel", root);
  auto* rt = label->AddComponent<engine::RectTransform>();
  // Anchors and pivot share the corner {1, 1}, so the negative offset pulls the label inward from
  // it.
  rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
  rt->anchoredPosition = {-12, -8};
  rt->sizeDelta = {260, 40};
  auto* text = label->AddComponent<engine::Text>();
  text->fontSize = 24;
  text->color = {0, 0, 0.5f, 1};
  text->alignment = "right";
  text->SetText(Shown(engine::Time::timeScale()));
  // The reference is to the root, so switching off destroys the canvas object and not just the
  // label.
  if (Add(*label, "AdjustTimeScale")) scale_ = root;
  else e.Destroy(root);
}

}  // namespace desktop
