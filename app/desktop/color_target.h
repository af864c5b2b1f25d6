#pragma once
// A colour texture and the framebuffer that draws into it, owned together (with a depth
// buffer when asked). The texture is RGBA8, filtered linearly and clamped at the edges, so an
// effect sampling it near the border reads the border.
// Guarantees: made whole or not at all (a framebuffer the driver refuses goes, with its
// texture); the framebuffer bound before making stays bound; everything held is let go on
// Release() or destruction; the framebuffer can go on its own, keeping the texture.
// Assumes a current OpenGL 3.3 context whenever it makes or lets go of anything.

namespace desktop {

class ColorTarget {
 public:
  ColorTarget() = default;
  ~ColorTarget() { Release(); }
  ColorTarget(const ColorTarget&) = delete;
  ColorTarget& operator=(const ColorTarget&) = delete;

  // The target at `width` x `height` (at least 1 each): kept when it already is that, made
  // again otherwise. False, holding nothing, when the framebuffer is not complete.
  bool Make(int width, int height, bool withDepth = false);
  // Lets go of the framebuffer (and depth buffer), keeping the texture and its size.
  void ReleaseFramebuffer();
  void Release();

  unsigned fbo() const { return fbo_; }
  unsigned color() const { return color_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace desktop
