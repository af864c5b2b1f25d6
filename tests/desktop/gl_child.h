#pragma once
// OpenGL in a test (under a virtual display): the drawing runs in a child process with a
// hidden window of its own, which ends without the leak checker, as the system's OpenGL driver
// keeps blocks to the end of the process (as in the window tests). The child's failures are
// printed where it runs; the parent sees its exit status.
#include <functional>
#include <vector>

#include "app/desktop/window.h"

namespace gl_test {

constexpr int kNoWindow = 77;

// Runs `body` in a child with a width x height window open; its status: 0 passed, 1 failed,
// kNoWindow when no OpenGL 3.3 window opens.
int InChild(int width, int height, const std::function<void(desktop::Window&)>& body);

// The RGBA texels of `texture`, row 0 at the bottom; its size in `width`, `height`.
std::vector<unsigned char> TexturePixels(unsigned texture, int& width, int& height);

}  // namespace gl_test
