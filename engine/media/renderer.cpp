/*
 * Registers the renderer's fields and swaps its shared material for a private copy on demand.
 */
#include "engine/media/renderer.h"

#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(Renderer) {
  t.Field("material", &Renderer::sharedMaterial).Field("castShadows", &Renderer::castShadows);
}

Material& Renderer::material() {
  if (!instanced_) {
    // Clone copies the property maps, but the textures they point to remain shared.
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>("Default");
    instanced_ = true;
  }
  return *sharedMaterial;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  sharedMaterial = std::move(m);
  instanced_ = false;
}

}  // namespace engine
