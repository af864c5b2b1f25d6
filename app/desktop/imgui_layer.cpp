/*
 * Runs Dear ImGui over one window. Init brings up the context, then the SDL2 backend, then the
 * OpenGL3 one, noting each success in a member, so the destructor takes down just what was
 * started, in reverse order, even after a failed Init. Each frame's widgets are built between
 * Begin and End, which draws them into the bound framebuffer.
 */
#include "app/desktop/imgui_layer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "app/desktop/window.h"

namespace desktop {

ImGuiLayer::~ImGuiLayer() {
  if (gl_) ImGui_ImplOpenGL3_Shutdown();
  if (sdl_) ImGui_ImplSDL2_Shutdown();
  if (context_) ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
}

bool ImGuiLayer::Init(Window& window, std::string& err) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the interface layer is kept between runs
  io.LogFilename = nullptr;
  ImGui::StyleColorsLight();
  sdl_ = ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.context());
  gl_ = sdl_ && ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!gl_) {
    err = "the interface layer cannot start on this OpenGL";
    return false;
  }
  fonts_.Init(FontLibrary::FindFontFile(), 64);  // large enough for titles on a phone-sized window
  return true;
}

void ImGuiLayer::Process(const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }

bool ImGuiLayer::wantsKeyboard() const { return ImGui::GetIO().WantTextInput; }

void ImGuiLayer::Begin() {
  // The font texture must be replaced before NewFrame, since ImGui locks the font atlas while a
  // frame is being built.
  if (fonts_.RebuildIfNeeded()) {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ImGuiLayer::End() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace desktop
