#pragma once
// A texture a camera renders into. Headless there are no pixels: what is kept is its size
// and how often it was rendered into, which is what the game and tests read.
#include "engine/media/texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int w, int h, int depthBits = 24) : depth(depthBits) {
    width = w;
    height = h;
    name = "RenderTexture";
  }
  int depth = 24;
  bool Create() { created_ = true; return true; }
  void Release() { created_ = false; }
  bool IsCreated() const { return created_; }
  long renderCount = 0;   // renders into it so far
  long lastRenderFrame = -1;

 private:
  bool created_ = false;
};

}  // namespace engine
