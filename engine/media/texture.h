#pragma once
// A picture a material can refer to: a file under assets/ (by path) or a render texture.
#include <string>

namespace engine {

class Texture {
 public:
  virtual ~Texture() = default;
  std::string name;
  std::string path;  // relative to assets/, empty for render textures
  int width = 0;
  int height = 0;
};

}  // namespace engine
