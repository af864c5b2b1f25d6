#pragma once
// One frame of the 3D view as plain data: what the renderer draws, read from the engine by
// SceneCollector. Keeping it plain lets the reading be tested headless and keeps GL code free
// of engine types beyond the math ones.
#include <string>
#include <vector>

#include "engine/runtime/math.h"

namespace desktop {

enum class SolidShape { Box, Sphere, Capsule, Cylinder, Plane, Quad };

struct ViewCamera {
  engine::Vec3 position{0, 0, -10};
  engine::Quat rotation{};
  float fieldOfView = 60;   // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;  // half the visible height
  float nearClip = 0.3f;
  float farClip = 1000;
  engine::Color background{0.19f, 0.30f, 0.47f, 1};
};

// The surface look a material asks for beyond its colour (its float properties).
struct SurfaceLook {
  float checker = 0;   // "_Checker": chequer cell size in world units, 0 for none
  engine::Color checkerColor{1, 1, 1, 1};  // "_Color2": the other cells
  float topTint = 0;   // "_TopTint": how much lighter faces that look up are
  float gloss = 0;     // "_Gloss": highlight strength
  float stripe = 0;    // "_Stripe": width of glossy diagonal stripes, 0 for none
  float cutoff = 0;    // "_cutoff": share dissolved away, 0 solid, 1 gone
};

struct SolidDraw {
  SolidShape shape = SolidShape::Box;
  engine::Vec3 position;
  engine::Quat rotation;
  engine::Vec3 scale{1, 1, 1};
  engine::Color color;
  SurfaceLook look;
  bool castShadows = true;
  // A figure (animated or simulated): drawn over the level it touches, with a rim and outline.
  bool actor = false;
};

// A polyline drawn as a camera-facing band.
struct RibbonDraw {
  std::vector<engine::Vec3> points;
  float startWidth = 0.1f, endWidth = 0.1f;
  engine::Color startColor, endColor;
  bool dotted = false;  // a row of dots fading along the path, a ring at its end
};

// World-space text, drawn facing the viewer at its projected position.
struct LabelDraw {
  engine::Vec3 position;
  std::string text;
  engine::Color color;
  float worldHeight = 0.5f;  // height of one line in world units
};

// A particle (confetti, explosion, flash) as a camera-facing piece turned by `angle`
// (radians); `aspect` is its width over its height.
struct ParticleDraw {
  engine::Vec3 position;
  float size = 0.2f;
  engine::Color color;
  float angle = 0;
  float aspect = 1;
};

// A ring that bends the picture behind it, growing from the centre (`t` 0..1 through it).
struct RippleDraw {
  engine::Vec3 position;
  float radius = 1;  // world units at the end
  float t = 0;
  float strength = 1;
  const void* grabSource = nullptr;  // the engine texture its material samples, if any
  unsigned grabTexture = 0;          // that texture's GL picture, filled in by the grab pass
};

// The blurred scene the interface shows behind its panels this frame.
struct Backdrop {
  bool blur = false;  // some item shows the blurred scene
  int iterations = 3;
  float radius = 3;
  // An opaque blurred layer covers the whole view: the renderer shows it in place of the
  // scene, as blurred * multiply + add (the plain tints drawn right over it mixed in).
  bool covers = false;
  engine::Color multiply{1, 1, 1, 1}, add{0, 0, 0, 0};
};

struct SceneView {
  bool hasCamera = false;
  // The camera's scene has begun (its objects have set themselves up, the background among
  // them); a scene loaded this very frame has not.
  bool cameraStarted = true;
  ViewCamera camera;
  std::vector<SolidDraw> solids;
  std::vector<RibbonDraw> ribbons;
  std::vector<LabelDraw> labels;
  std::vector<ParticleDraw> particles;
  std::vector<RippleDraw> ripples;
};

}  // namespace desktop
