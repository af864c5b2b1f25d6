/*
 * Builds a texture with a framebuffer around it, and reuses both while size and depth choice stay
 * the same. Make releases the old objects before creating new ones, so texture names taken earlier
 * may be stale after a change.
 */
#include "app/desktop/color_target.h"

#include <GL/glcorearb.h>

#include <algorithm>

namespace desktop {

bool ColorTarget::Make(int width, int height, bool withDepth) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // After ReleaseFramebuffer this test fails, so the next Make also replaces the kept texture.
  if (fbo_ && width_ == width && height_ == height && (depth_ != 0) == withDepth) return true;
  Release();
  // Remembered so that a caller in the middle of drawing to another target keeps it.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    // The sizes are still zero here, so a failed target cannot pass for a finished one.
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void ColorTarget::ReleaseFramebuffer() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second release harmless.
  fbo_ = depth_ = 0;
}

void ColorTarget::Release() {
  ReleaseFramebuffer();
  if (color_) glDeleteTextures(1, &color_);
  color_ = 0;
  width_ = height_ = 0;
}

}  // namespace desktop
