/*
 * Drives buttons and input fields by object name, for callers that need a reason when an action is
 * refused. Both calls find the object, then its component, then check that it can be used, and
 * fill `err` at the first step that fails.
 */
#include "engine/ui/ui.h"

#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/input_field.h"

namespace engine {

namespace {
GameObject* Named(const std::string& name, std::string& err) {
  GameObject* o = Engine::Current().Find(name);
  if (!o) err = "no active object named '" + name + "'";
  return o;
}
}  // namespace

bool UI::ClickByName(const std::string& objectName, std::string& err) {
  GameObject* o = Named(objectName, err);
  if (!o) return false;
  Button* b = o->GetComponent<Button>();
  if (!b) {
    err = "object '" + objectName + "' has no button";
    return false;
  }
  // Checked here because Click would return false without a message, and it does not look at
  // opacity groups.
  if (!b->interactable() || !b->enabledAndActive() || !OpacityGroup::EffectiveInteractable(*o)) {
    err = "button '" + objectName + "' is not interactable";
    return false;
  }
  return b->Click();
}

bool UI::SubmitTextByName(const std::string& objectName, const std::string& text, std::string& err) {
  GameObject* o = Named(objectName, err);
  if (!o) return false;
  InputField* f = o->GetComponent<InputField>();
  if (!f) {
    err = "object '" + objectName + "' has no input field";
    return false;
  }
  // Submit itself does not check these, so a disabled field must be refused before the call.
  if (!f->interactable || !f->enabledAndActive()) {
    err = "input field '" + objectName + "' is not interactable";
    return false;
  }
  f->Submit(text);
  return true;
}

}  // namespace engine
