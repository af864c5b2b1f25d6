#pragma once
// Feeds screen-space effect materials with the picture behind them: a hidden copy of the
// main camera, restricted to chosen layers, renders into a screen-sized texture once per
// frame, and every listed material gets that texture under one property name.
// Guarantees: the copy renders only on request, exactly once per frame, and only while
// there are materials to feed; the texture is made once per SetCamera at that moment's
// screen size; a replaced copy's object is destroyed (never the one already in place).
#include <memory>
#include <string>
#include <vector>

#include "engine/media/camera.h"
#include "engine/media/material.h"
#include "engine/runtime/component.h"

class RenderTextureHelper : public engine::Component {
 public:
  engine::Ref<engine::Camera> MainCamera;
  engine::Ref<engine::Camera> CamCopy;
  std::vector<std::shared_ptr<engine::Material>> Materials;
  std::string GrabTextureName = "_GrabTexture";
  engine::LayerMask CullingMask;

  void BeforeFirstFrame() override;
  void EveryFrame() override;

  void SetCamera(engine::Camera* mainCamera, bool createCopy);
  void SetCopyCamera(engine::Camera* copyCamera);
  void UpdateRenderTexture();
};
