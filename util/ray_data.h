#pragma once
// One physics ray as a settings record: where its origin sits relative to a given point
// (an offset along three directions), how far it reaches, what it can hit, an optional row
// of parallel rays, and debug drawing.
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"
#include "engine/runtime/record.h"
#include "engine/runtime/ref_codec.h"

// An origin and a unit direction (made from any direction, which is normalised).
struct Ray {
  engine::Vec3 origin;
  engine::Vec3 direction;
  Ray() = default;
  Ray(engine::Vec3 o, engine::Vec3 dir) : origin(o), direction(dir.Normalized()) {}
};

struct RayData {
  // Kept for whoever sets up the ray; no cast reads it.
  engine::Transform* originTransform() const { return originObject ? &originObject->transform() : nullptr; }
  void SetOriginTransform(engine::Transform* t) { originObject = t ? &t->gameObject() : nullptr; }

  engine::Ref<engine::GameObject> originObject;
  engine::Vec3 offset;
  float length = 0;
  engine::LayerMask layerMask;
  bool isMultiRay = false;
  int multiRaySteps = 0;
  bool debugRay = false;
  engine::Color debugRayColor{0, 0, 0, 0};
  float debugRayLifetime = 0;

  // origin + t·(offset along the three directions, not normalised), t clamped to [0, 1].
  engine::Vec3 GetLerpedOrigin(engine::Vec3 origin, engine::Vec3 offsetXdir, engine::Vec3 offsetYdir,
                               engine::Vec3 offsetZdir, float t) const;
  // With the world axes as offset directions and this record's offset.
  Ray GetRay(engine::Vec3 origin, engine::Vec3 dir) const;
  Ray GetRay(engine::Vec3 origin, engine::Vec3 offsetXdir, engine::Vec3 offsetYdir, engine::Vec3 offsetZdir,
             engine::Vec3 rayDir) const;
  // The origin moved by offset.x, .y, .z along the normalised directions (a zero direction
  // adds nothing).
  Ray GetRay(engine::Vec3 origin, engine::Vec3 offsetXdir, engine::Vec3 offsetYdir, engine::Vec3 offsetZdir,
             engine::Vec3 rayDir, engine::Vec3 offset) const;

  // Scene JSON: an object with any of these members ("originTransform": "@id").
  static void Describe(engine::RecordFields<RayData>& f) {
    f.Field("originTransform", &RayData::originObject)
        .Field("offset", &RayData::offset)
        .Field("length", &RayData::length)
        .Field("layerMask", &RayData::layerMask)
        .Field("isMultiRay", &RayData::isMultiRay)
        .Field("multiRaySteps", &RayData::multiRaySteps)
        .Field("debugRay", &RayData::debugRay)
        .Field("debugRayColor", &RayData::debugRayColor)
        .Field("debugRayLifetime", &RayData::debugRayLifetime);
  }
};
