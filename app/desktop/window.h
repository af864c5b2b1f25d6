#pragma once
// The game window: SDL2 video with an OpenGL 3.3 core context. Portrait, resizable; the game
// keeps its aspect ratio inside any window size by drawing into a centred viewport (the
// bars around it are cleared black). Screen coordinates for the game are that viewport's.
#include <string>
#include <vector>

struct SDL_Window;

namespace desktop {

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;  // in drawable pixels, y from the bottom
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False with a message when there is no display or no OpenGL 3.3 core context.
  bool Open(int width, int height, bool visible, std::string& err);
  SDL_Window* handle() const { return window_; }
  void* context() const { return context_; }

  // Recomputes the viewport from the drawable size; call after a resize and each frame.
  void UpdateViewport();
  const Viewport& viewport() const { return viewport_; }
  // The drawable size over the window size (high-density displays).
  float pixelScale() const;
  void ClearBars() const;
  void Swap() const;
  void SetVSync(bool on) const;

  // The viewport's pixels, RGB, rows from the top; reads the back buffer before Swap().
  std::vector<unsigned char> ReadPixels() const;

  // Largest rectangle of aspect aspectW:aspectH centred in w×h.
  static Viewport Fit(int w, int h, int aspectW, int aspectH);

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int aspectW_ = 9, aspectH_ = 16;
  Viewport viewport_;
};

}  // namespace desktop
