#pragma once
// Feeds the window's mouse and keyboard to the game through the InputInjector (the path a
// scenario's steps take, so a recording replays them): the left mouse
// button is finger 0 (down, drag, up), keys go to the keyboard state (Escape being the
// device's back key), the wheel to the scroll axis. Positions become game screen pixels:
// inside the letterboxed viewport, origin bottom-left.
#include "app/desktop/window.h"
#include "engine/input/key_code.h"
#include "engine/runtime/math.h"

union SDL_Event;

namespace desktop {

class InputFeeder {
 public:
  // Where the viewport sits: drawable height and the window's pixel scale.
  void SetGeometry(const Viewport& viewport, int drawableHeight, float pixelScale);
  // Applies one event; true when it was an input event it used.
  bool Feed(const SDL_Event& event);
  // Releases a held finger (the window lost focus or the run ends), so no touch stays stuck.
  void ReleaseAll();

  // Window coordinates (points, origin top-left) to game screen pixels.
  engine::Vec2 ToScreen(int windowX, int windowY) const;
  bool fingerDown() const { return fingerDown_; }

  // The engine key for an SDL keycode; KeyCode::None when the game has no such key.
  static engine::KeyCode MapKey(int sdlKey);

 private:
  Viewport viewport_;
  int drawableHeight_ = 0;
  float pixelScale_ = 1;
  bool fingerDown_ = false;
  engine::Vec2 last_;
};

}  // namespace desktop
