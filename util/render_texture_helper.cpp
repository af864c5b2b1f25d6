/*
 * Keeps a disabled copy of the main camera whose target texture is handed to the materials. Setup
 * passes that texture on once; after that each frame only renders into it again. Code that later
 * changes Materials, GrabTextureName or the copy's target must call UpdateRenderTexture itself.
 */
#include "util/render_texture_helper.h"

#include "engine/media/render_texture.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/ref_codec.h"
#include "engine/runtime/type_registry.h"

ENGINE_COMPONENT(RenderTextureHelper) {
  t.Field("MainCamera", &RenderTextureHelper::MainCamera)
      .Field("CamCopy", &RenderTextureHelper::CamCopy)
      .Field("Materials", &RenderTextureHelper::Materials)
      .Field("GrabTextureName", &RenderTextureHelper::GrabTextureName)
      .Field("CullingMask", &RenderTextureHelper::CullingMask)
      .Op("UpdateRenderTexture", &RenderTextureHelper::UpdateRenderTexture);
}

void RenderTextureHelper::BeforeFirstFrame() {
  // A copy that is already set is kept, and this call then passes no texture to the materials.
  if (!CamCopy && MainCamera) SetCamera(MainCamera.get(), true);
}

void RenderTextureHelper::SetCamera(engine::Camera* mainCamera, bool createCopy) {
  MainCamera = mainCamera;
  if (createCopy && mainCamera) {
    engine::Engine& e = engine::Engine::Current();
    if (CamCopy) e.Destroy(&CamCopy->gameObject());
    engine::GameObject* obj = e.CreateObject("camCopy");
    engine::Camera* copy = obj->AddComponent<engine::Camera>();
    CamCopy = copy;
    // Comes first so that nothing it copies can replace the mask, target and enabled state set
    // below.
    copy->CopyFrom(*mainCamera);
    // Made at run time, kept as long as this helper holds it: it belongs to no scene file.
    copy->cullingMask = CullingMask;
    copy->targetTexture = std::make_shared<engine::RenderTexture>(engine::Application::screenWidth(),
                                                                  engine::Application::screenHeight(), 24);
    copy->SetEnabled(false);
    // As a child with a zero local pose, the copy follows the main camera without per-frame code.
    obj->transform().SetParent(&mainCamera->transform(), false);
    obj->transform().SetLocalPosition({0, 0, 0});
    obj->transform().SetLocalRotation(engine::Quat::Identity());
  }
  UpdateRenderTexture();
}

void RenderTextureHelper::SetCopyCamera(engine::Camera* copyCamera) {
  if (CamCopy && CamCopy.get() != copyCamera) engine::Engine::Current().Destroy(&CamCopy->gameObject());
  CamCopy = copyCamera;
  UpdateRenderTexture();
}

void RenderTextureHelper::UpdateRenderTexture() {
  if (!MainCamera || Materials.empty()) return;
  // With no copy, the materials are passed null rather than skipped, as after
  // SetCopyCamera(nullptr).
  std::shared_ptr<engine::Texture> texture = CamCopy ? CamCopy->targetTexture : nullptr;
  for (const auto& m : Materials)
    if (m) m->SetTexture(GrabTextureName, texture);
}

void RenderTextureHelper::EveryFrame() {
  if (CamCopy && !Materials.empty()) CamCopy->Render();
}
