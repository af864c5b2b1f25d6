#pragma once
// Parts of `grapple` that need libraries a headless run must not load live in shared modules
// beside the program: the window front end (SDL2, OpenGL, ImGui, sound), loaded only when
// `grapple play` opens a window, and the level drawer (cairo), loaded only by `grapple render`.
// So `grapple sim`, `demo`, `check` and `solve` start without loading any of those libraries.
// A module registers its entry point from a static initialiser (desktop::WindowRunner(),
// app::LevelDrawer()); it resolves every engine and game symbol against this program, which
// exports them, so both share one type registry and one set of globals.
#include <functional>
#include <string>

namespace app {

// The file name of the window module, kept next to the `grapple` program (build folder or
// install folder), or in ../lib/grapple-punch/ from it.
constexpr const char* kDesktopModuleName = "grapple-desktop.so";
constexpr const char* kRenderModuleName = "grapple-render.so";

// Loads module `file` once, unless `registered()` says its entry point is there already (it
// was linked in). False with `err` naming the file and the loader's reason.
bool LoadModule(const char* file, const std::function<bool()>& registered, std::string& err);

// The window module: true when a window runner is registered.
bool LoadDesktopModule(std::string& err);

}  // namespace app
