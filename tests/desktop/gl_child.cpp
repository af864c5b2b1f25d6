/*
 * Forks a child that opens a window, runs the test body and returns the outcome as an exit status;
 * the texel reader needs that window's current context, so call it inside a body.
 */
#include "tests/desktop/gl_child.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace gl_test {

int InChild(int width, int height, const std::function<void(desktop::Window&)>& body) {
  // Text still buffered here would be copied by fork and printed by both processes.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    desktop::Window window;
    std::string err;
    if (!window.Open(width, height, false, err)) {
      std::fprintf(stderr, "%s\n", err.c_str());
      std::_Exit(kNoWindow);
    }
    body(window);
    std::fflush(nullptr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return 1;
  // A child killed by a signal has no exit status and counts as failed.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

std::vector<unsigned char> TexturePixels(unsigned texture, int& width, int& height) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

}  // namespace gl_test
