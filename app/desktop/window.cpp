/*
 * Opens an SDL window with an OpenGL context and keeps a centred viewport of fixed aspect inside
 * it. Open takes the aspect from the requested size, and UpdateViewport refits it to the current
 * drawable size; ClearBars and ReadPixels work from that stored result. Open must succeed before
 * the methods that use the window or GL are called.
 */
#include "app/desktop/window.h"

#include <GL/glcorearb.h>
#include <SDL.h>

#include <cstring>
#include <numeric>

namespace desktop {

// The context goes before the window it was made for. Video is shut down only if Open got as far
// as a window.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(int width, int height, bool visible, std::string& err) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    err = std::string("no display (") + SDL_GetError() + ")";
    return false;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow("Grapple Punch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    err = std::string("cannot open a window with OpenGL (") + SDL_GetError() + ")";
    // With no window the destructor skips the shutdown, so it happens here. The later failures
    // leave the cleanup to the destructor.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    err = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return false;
  }
  int major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major * 10 + minor < 33) {
    err = "OpenGL " + std::to_string(major) + "." + std::to_string(minor) + " found, 3.3 core needed";
    return false;
  }
  // Reduces the size to its smallest ratio: 1080 by 1920 has divisor 120 and gives 9:16.
  int g = std::gcd(width, height);
  if (g > 0) {
    aspectW_ = width / g;
    aspectH_ = height / g;
  }
  SDL_SetWindowMinimumSize(window_, 90, 160);
  UpdateViewport();
  return true;
}

// Fills one side and derives the other, rounding down. A 1000 by 1000 area at 9:16 gives a
// viewport 562 wide and 1000 high at x 219. Any size or ratio that is not positive gives an empty
// viewport.
Viewport Window::Fit(int w, int h, int aw, int ah) {
  Viewport v;
  if (w <= 0 || h <= 0 || aw <= 0 || ah <= 0) return v;
  // Compare w/h with aw/ah in integers: no rounding decides which side is bound.
  if (static_cast<long>(w) * ah > static_cast<long>(h) * aw) {
    v.height = h;
    v.width = static_cast<int>(static_cast<long>(h) * aw / ah);
  } else {
    v.width = w;
    v.height = static_cast<int>(static_cast<long>(w) * ah / aw);
  }
  v.x = (w - v.width) / 2;
  v.y = (h - v.height) / 2;
  return v;
}

void Window::UpdateViewport() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  viewport_ = Fit(w, h, aspectW_, aspectH_);
}

float Window::pixelScale() const {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.f;
}

void Window::ClearBars() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  // The view is drawn over in full each frame: only the bars beside it are cleared (a clear
  // of the whole window costs as much as drawing it in software).
  const Viewport& v = viewport_;
  // Left and right strips over the full height, then bottom and top between them, so no pixel is
  // cleared twice. Empty strips are skipped below.
  const int strips[4][4] = {{0, 0, v.x, h}, {v.x + v.width, 0, w - v.x - v.width, h},
                            {v.x, 0, v.width, v.y}, {v.x, v.y + v.height, v.width, h - v.y - v.height}};
  glEnable(GL_SCISSOR_TEST);
  for (const auto& s : strips)
    if (s[2] > 0 && s[3] > 0) {
      glScissor(s[0], s[1], s[2], s[3]);
      glClear(GL_COLOR_BUFFER_BIT);
    }
  // Left on, the scissor would clip all later drawing to the last strip.
  glDisable(GL_SCISSOR_TEST);
}

void Window::Swap() const { SDL_GL_SwapWindow(window_); }

void Window::SetVSync(bool on) const { SDL_GL_SetSwapInterval(on ? 1 : 0); }

std::vector<unsigned char> Window::ReadPixels() const {
  const Viewport& v = viewport_;
  std::vector<unsigned char> up(static_cast<size_t>(v.width) * v.height * 3);
  if (up.empty()) return up;
  // By default GL pads rows to 4 bytes. A row of 562 pixels is 1686 bytes and would be written as
  // 1688, running past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(v.x, v.y, v.width, v.height, GL_RGB, GL_UNSIGNED_BYTE, up.data());
  // GL rows run bottom to top; images run top to bottom.
  std::vector<unsigned char> down(up.size());
  const size_t row = static_cast<size_t>(v.width) * 3;
  for (int y = 0; y < v.height; ++y) std::memcpy(&down[y * row], &up[(v.height - 1 - y) * row], row);
  return down;
}

}  // namespace desktop
