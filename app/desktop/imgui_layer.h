#pragma once
// Dear ImGui on the window: context, SDL2 and OpenGL3 backends, the interface font.
// Init() and the destructor pair up; frames go Begin() ... End().
#include <string>

#include "app/desktop/font_library.h"

union SDL_Event;

namespace desktop {

class Window;

class ImGuiLayer {
 public:
  ImGuiLayer() = default;
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  bool Init(Window& window, std::string& err);
  void Process(const SDL_Event& e);
  // True while an ImGui widget (an input field being edited) takes the keyboard.
  bool wantsKeyboard() const;
  // Rebuilds the font texture when new glyphs were asked for, then starts a frame.
  void Begin();
  void End();
  FontLibrary& fonts() { return fonts_; }

 private:
  FontLibrary fonts_;
  bool sdl_ = false, gl_ = false;
  void* context_ = nullptr;
};

}  // namespace desktop
