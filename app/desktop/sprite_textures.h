#pragma once
// GPU textures for interface sprites, loaded once from image files under assets/ (PNG, JPEG...).
// A sprite that cannot be found or decoded is logged once and answers 0, so the image is drawn
// as its colour alone. Paths go through the engine's safe resolution: none leaves assets/.
#include <map>
#include <string>

namespace desktop {

class SpriteTextures {
 public:
  SpriteTextures() = default;
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The GL texture of `sprite`, 0 when it is unusable.
  unsigned Get(const std::string& sprite);

 private:
  unsigned Load(const std::string& sprite);
  std::map<std::string, unsigned> textures_;
};

}  // namespace desktop
