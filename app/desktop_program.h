#pragma once
// Parts of `grapple` that need libraries a headless run must not load live in a second program
// beside it, `grapple-desktop`: the window front end (SDL2, OpenGL, ImGui, sound) and the level
// drawer (cairo). `grapple play`, once it knows there is a display, and `grapple render` replace
// their process with it, passing their arguments on; so `grapple sim`, `demo`, `check` and `solve`
// never load any of those libraries, and `grapple` shares no symbols with anything it loads
// (it carries its own C++ runtime). `grapple-desktop` is the same program with both front ends
// linked in: each registers its entry point from a static initialiser (desktop::WindowRunner(),
// app::LevelDrawer()), and where it is registered the command runs in place.
#include <string>
#include <vector>

namespace app {

// Kept next to the `grapple` program (build folder or install folder), or in
// ../lib/grapple-punch/ from it. Found from the program's own file, never from PATH or the
// current folder.
constexpr const char* kDesktopProgramName = "grapple-desktop";

// Replaces this process with the desktop program running `COMMAND ARGS`. Returns only when it
// cannot, with `err` naming the file and the reason.
void RunInDesktopProgram(const std::string& command, const std::vector<std::string>& args, std::string& err);

}  // namespace app
