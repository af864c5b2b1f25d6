#pragma once
// The window front end lives in its own shared module (SDL2, OpenGL, ImGui, sound), loaded
// only when `grapple play` opens a window, so headless commands start without loading any of
// those libraries. The module registers desktop::WindowRunner() from a static initialiser; it
// resolves every engine and game symbol against this program (exported), so both share one
// type registry and one set of globals.
#include <string>

namespace app {

// The file name of the module, kept next to the `grapple` program (build folder or install
// folder), or in ../lib/grapple-punch/ from it.
constexpr const char* kDesktopModuleName = "grapple-desktop.so";

// Loads the module once. True when a window runner is registered (already linked in, or now
// loaded); false with `err` naming the file and the loader's reason.
bool LoadDesktopModule(std::string& err);

}  // namespace app
