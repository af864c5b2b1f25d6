/*
 * Translates platforms to and from their lower-case names, and reads the application state of the
 * current engine afresh on each call.
 */
#include "engine/runtime/application.h"

#include "engine/runtime/engine.h"

namespace engine {

const char* PlatformName(Platform p) {
  switch (p) {
    case Platform::Android: return "android";
    case Platform::IOS: return "ios";
    default: return "desktop";
  }
}

// The match is exact, so "Android" is refused; `out` then keeps its value.
bool ParsePlatform(const std::string& s, Platform& out) {
  if (s == "android") out = Platform::Android;
  else if (s == "ios") out = Platform::IOS;
  else if (s == "desktop") out = Platform::Desktop;
  else return false;
  return true;
}

Platform Application::platform() { return Engine::Current().app().platform; }
const std::string& Application::identifier() { return Engine::Current().app().identifier; }
int Application::screenWidth() { return Engine::Current().app().screenWidth; }
int Application::screenHeight() { return Engine::Current().app().screenHeight; }
bool Application::headless() { return Engine::Current().app().headless; }
// Only sets a flag; the call returns normally.
void Application::Quit() { Engine::Current().app().quitRequested = true; }

}  // namespace engine
