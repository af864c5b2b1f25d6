/*
 * Decodes an image file the first time its sprite is asked for and keeps the texture in a map
 * until the destructor deletes it, so a GL context must be current for loading and destruction
 * alike.
 */
#include "app/desktop/sprite_textures.h"

#include <GL/glcorearb.h>
#include <stb_image.h>

#include "engine/runtime/assets.h"
#include "engine/runtime/log.h"

namespace desktop {

SpriteTextures::~SpriteTextures() {
  for (auto& [name, tex] : textures_)
    if (tex) glDeleteTextures(1, &tex);
}

unsigned SpriteTextures::Get(const std::string& sprite) {
  if (sprite.empty()) return 0;
  auto it = textures_.find(sprite);
  // A failed load is stored as 0 too, so later frames neither reread the file nor log it again.
  if (it == textures_.end()) it = textures_.emplace(sprite, Load(sprite)).first;
  return it->second;
}

unsigned SpriteTextures::Load(const std::string& sprite) {
  std::string err;
  auto file = engine::Assets::Resolve(sprite, err);
  if (!file) {
    engine::Log::Error("sprite " + sprite + ": " + err);
    return 0;
  }
  int w = 0, h = 0, n = 0;
  // Forcing 4 channels makes the rows match the GL_RGBA upload below, whatever the file holds.
  unsigned char* pixels = stbi_load(file->string().c_str(), &w, &h, &n, 4);
  if (!pixels) {
    engine::Log::Error("sprite " + sprite + ": cannot read " + file->string() + " (" + stbi_failure_reason() + ")");
    return 0;
  }
  unsigned tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // No mipmaps are uploaded, and GL's default minifying filter would need them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  stbi_image_free(pixels);
  return tex;
}

}  // namespace desktop
