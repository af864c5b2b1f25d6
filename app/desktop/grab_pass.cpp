#include "app/desktop/grab_pass.h"

#include <GL/glcorearb.h>

#include <algorithm>

#include "app/desktop/scene_collector.h"
#include "engine/media/camera.h"
#include "engine/media/render_texture.h"
#include "engine/runtime/engine.h"

namespace desktop {

void GrabPass::Render(engine::Engine& e, const SceneView* sampledBy) {
  // Render textures that are gone take their framebuffers with them.
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.texture.expired()) {
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Disabled cameras too: a copy camera is disabled so that it renders only when asked.
  for (engine::Camera* cam : e.FindObjectsOfType<engine::Camera>()) {
    auto texture = std::dynamic_pointer_cast<engine::RenderTexture>(cam->targetTexture);
    if (!texture || texture->width <= 0 || texture->height <= 0) continue;
    if (sampledBy && std::none_of(sampledBy->ripples.begin(), sampledBy->ripples.end(),
                                  [&](const RippleDraw& r) { return r.grabSource == texture.get(); }))
      continue;
    Target& t = targets_[texture.get()];
    if (t.texture.expired()) t.texture = texture;  // a new entry: expired ones went above
    if (texture->renderCount == t.seen && t.picture.fbo()) continue;
    if (!t.picture.Make(texture->width, texture->height)) continue;
    t.seen = texture->renderCount;
    SceneCollector::Collect(e, cam, view_);
    // A copy camera stays disabled and so never starts; asked to render, it shows what it
    // sees now, not the renderer's last picture kept for a scene still starting.
    view_.cameraStarted = true;
    glBindFramebuffer(GL_FRAMEBUFFER, t.picture.fbo());
    renderer_.Draw(view_, 0, 0, t.picture.width(), t.picture.height());
    ++rendered_;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

unsigned GrabPass::TextureOf(const void* engineTexture) const {
  auto it = targets_.find(engineTexture);
  return it == targets_.end() || it->second.texture.expired() ? 0 : it->second.picture.color();
}

void GrabPass::Resolve(SceneView& view) const {
  for (RippleDraw& r : view.ripples) r.grabTexture = r.grabSource ? TextureOf(r.grabSource) : 0;
}

}  // namespace desktop
