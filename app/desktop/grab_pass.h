#pragma once
// Cameras that render into textures, really rendered: every camera whose render target is a
// render texture and that was asked to render since the last frame (a hidden copy camera
// feeding a distortion material, say) is drawn from its own point of view, through its own
// culling mask, into an OpenGL framebuffer texture of the render texture's size. Ripples
// whose material samples such a texture get its GL picture, which the composite then bends.
// Guarantees: one framebuffer per render texture, made on first use and released when the
// render texture is gone or changes size; a camera that was not asked is not drawn; each
// drawing is of what the camera sees then.
// Assumes a current OpenGL 3.3 context; Init() before Render().
#include <map>
#include <memory>
#include <string>

#include "app/desktop/color_target.h"
#include "app/desktop/scene_renderer.h"
#include "app/desktop/scene_view.h"

namespace engine {
class Engine;
class Texture;
}  // namespace engine

namespace desktop {

class GrabPass {
 public:
  GrabPass() = default;
  GrabPass(const GrabPass&) = delete;
  GrabPass& operator=(const GrabPass&) = delete;

  bool Init(std::string& err) { return renderer_.Init(err); }
  // Draws the cameras asked to render into their textures. Leaves the screen bound. With
  // `sampledBy`, only the textures its ripples sample are drawn this frame: a copy that no
  // effect on the screen looks at costs nothing (it is drawn once one does).
  void Render(engine::Engine& e, const SceneView* sampledBy = nullptr);
  // Fills each ripple's grabTexture from its grabSource.
  void Resolve(SceneView& view) const;
  // The GL picture of an engine texture, 0 when none was rendered.
  unsigned TextureOf(const void* engineTexture) const;
  int rendered() const { return rendered_; }

 private:
  struct Target {
    std::weak_ptr<engine::Texture> texture;
    ColorTarget picture;
    long seen = 0;  // the render texture's render count when last drawn
  };

  SceneRenderer renderer_;
  std::map<const void*, Target> targets_;
  SceneView view_;
  int rendered_ = 0;
};

}  // namespace desktop
