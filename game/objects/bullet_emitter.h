#pragma once
// A turret: fires copies of `bullet` along its own forward axis, `rate` shots per second from
// `startDelay` seconds after its first frame, each at `speed` (its rigid body's velocity) and
// gone after `lifetime` seconds. `maxShots` 0 fires for ever. The copies carry their own tag,
// so a gate counts them when the template is tagged as its bullets.
#include <memory>

#include "engine/runtime/component.h"
#include "engine/runtime/template.h"

class BulletEmitter : public engine::Component {
 public:
  // ---- settings
  std::shared_ptr<engine::Template> bullet;
  float rate = 2;
  float speed = 10;
  float lifetime = 3;
  float startDelay = 0;
  int maxShots = 0;

  // ---- state
  int shots = 0;

  void Fire();

  void BeforeFirstFrame() override;
};
