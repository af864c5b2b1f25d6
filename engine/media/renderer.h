#pragma once
// Something drawn with a material. `sharedMaterial` may be shared with other renderers;
// `material()` gives this renderer its own copy on first use (later changes touch only it).
// Assigning a material (SetMaterial) replaces both.
#include <memory>

#include "engine/media/material.h"
#include "engine/runtime/component.h"

namespace engine {

class Renderer : public Component {
 public:
  // ---- settings
  std::shared_ptr<Material> sharedMaterial;
  bool castShadows = true;

  // This renderer's own instance, made from sharedMaterial on first call (a fresh white
  // material when none is set).
  Material& material();
  void SetMaterial(std::shared_ptr<Material> m);
  bool hasInstance() const { return instanced_; }
  // What is drawn (may be null). The instance, once made, replaces the shared material.
  const Material* drawnMaterial() const { return sharedMaterial.get(); }

 private:
  bool instanced_ = false;
};

}  // namespace engine
