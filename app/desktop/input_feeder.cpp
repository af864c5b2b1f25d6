/*
 * Translates SDL events into calls on the shared InputInjector. SetGeometry must have run for the
 * current window size before Feed, because ToScreen maps positions with the stored viewport and
 * scale. Feed also tracks whether finger 0 is down and where the pointer last was, and ReleaseAll
 * uses both to lift the finger without an event.
 */
#include "app/desktop/input_feeder.h"

#include <SDL.h>

#include "app/input_injector.h"

namespace desktop {

using engine::KeyCode;

void InputFeeder::SetGeometry(const Viewport& v, int drawableHeight, float pixelScale) {
  viewport_ = v;
  drawableHeight_ = drawableHeight;
  pixelScale_ = pixelScale > 0 ? pixelScale : 1;
}

engine::Vec2 InputFeeder::ToScreen(int wx, int wy) const {
  float px = static_cast<float>(wx) * pixelScale_, py = static_cast<float>(wy) * pixelScale_;
  // The viewport's y counts from the bottom; its top edge, counted from the top, is:
  float top = static_cast<float>(drawableHeight_ - (viewport_.y + viewport_.height));
  // With pixelScale_ 2, a drawable 1000 high and a viewport at y 20 and 960 high, top is 20:
  // window y 10 gives py 20 and the result 960, the top edge, and window y 490 gives 0. Points in
  // the bars are not clamped, so they fall below 0 or beyond the viewport's size.
  return {px - static_cast<float>(viewport_.x), static_cast<float>(viewport_.height) - (py - top)};
}

KeyCode InputFeeder::MapKey(int k) {
  // SDL's letters and digits are consecutive codes, so the distance from the first picks the key:
  // SDLK_c is A + 2. KeyCode has to keep both runs in the same order.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_MENU: return KeyCode::Menu;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

bool InputFeeder::Feed(const SDL_Event& e) {
  app::InputInjector& in = app::InputInjector::Get();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      engine::Vec2 p = ToScreen(e.button.x, e.button.y);
      in.Pointer(p, {});
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      KeyCode key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down) in.KeyDown(key); else in.KeyUp(key);
      if (button != 0) return true;
      // The flag pairs every FingerDown with one FingerUp: a button release that arrives after
      // ReleaseAll does not lift the finger twice.
      if (down && !fingerDown_) in.FingerDown(0, p);
      if (!down && fingerDown_) in.FingerUp(0, p);
      fingerDown_ = down;
      last_ = p;
      return true;
    }
    case SDL_MOUSEMOTION: {
      engine::Vec2 p = ToScreen(e.motion.x, e.motion.y);
      // SDL counts y downwards and the game upwards, hence the negated vertical movement.
      in.Pointer(p, {static_cast<float>(e.motion.xrel) * pixelScale_, -static_cast<float>(e.motion.yrel) * pixelScale_});
      if (fingerDown_ && !(p == last_)) in.FingerMove(0, p);
      last_ = p;
      return true;
    }
    case SDL_MOUSEWHEEL:
      in.Scroll(static_cast<float>(e.wheel.y), static_cast<float>(e.wheel.x));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is swallowed before the key is mapped, so holding a key gives a single
      // KeyDown.
      if (e.key.repeat) return true;
      KeyCode k = MapKey(e.key.keysym.sym);
      if (k == KeyCode::None) return false;
      if (e.type == SDL_KEYDOWN) in.KeyDown(k); else in.KeyUp(k);
      return true;
    }
    default:
      return false;
  }
}

void InputFeeder::ReleaseAll() {
  app::InputInjector& in = app::InputInjector::Get();
  if (fingerDown_) in.FingerUp(0, last_);
  if (fingerDown_) in.KeyUp(KeyCode::Mouse0);
  fingerDown_ = false;
}

}  // namespace desktop
