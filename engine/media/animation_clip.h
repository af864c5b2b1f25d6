#pragma once
// A keyframed clip: curves that turn (and optionally shift) named bones of a rig over time.
//
// Guarantees: a pose is an offset from the bone's rest pose (the pose it had when the
// animator first bound it), so one clip serves every rig of the same shape; sampling between
// two keys blends them linearly (rotations by slerp); before the first key and after the
// last the end key holds; a looping clip wraps its time into [0, length).
// Bones are named by their path below the animator's object ("Pelvis/Spine/Head").
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/math.h"

namespace engine {

struct AnimationCurve {
  enum class Property { Rotation, Position };
  struct Key {
    float time = 0;
    Vec3 value;       // Euler degrees for rotations, local units for positions
    Quat rotation;    // the rotation key, made once
  };
  std::string bone;
  Property property = Property::Rotation;
  std::vector<Key> keys;  // by time

  Quat SampleRotation(float time) const;
  Vec3 SamplePosition(float time) const;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1;  // seconds
  bool loop = true;
  std::vector<AnimationCurve> curves;

  // Time within the clip for `seconds` played (wrapped when looping, clamped otherwise).
  float ClipTime(float seconds) const;

  // {"length": 1, "loop": true, "curves": [{"bone": "Pelvis/Spine", "property": "rotation",
  //   "keys": [[0, [0, 0, 5]], [0.5, [0, 0, -5]]]}]}. False with `err` naming `where`.
  static bool FromJson(const nlohmann::json& j, const std::string& where, AnimationClip& out, std::string& err);
};

}  // namespace engine
