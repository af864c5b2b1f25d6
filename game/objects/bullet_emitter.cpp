/*
 * Checks the settings once, then lets a repeating timer call Fire, which copies the template,
 * launches the copy and sets its removal time.
 */
#include "game/objects/bullet_emitter.h"

#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

void BulletEmitter::BeforeFirstFrame() {
  if (!bullet || rate <= 0) {
    engine::Log::Error("BulletEmitter '" + gameObject().name() + "': needs a bullet template and a rate above 0");
    return;
  }
  // The interval is the inverse of the rate, so 4 shots per second means 0.25 seconds; the check
  // above keeps 0 out of the division.
  Schedule([this] { Fire(); }, startDelay, 1 / rate);
}

void BulletEmitter::Fire() {
  // The timer keeps running once the limit is reached, and its later calls end here. A shot is
  // counted before the copy is made, so a failed copy uses one up as well.
  if (!bullet || (maxShots > 0 && shots >= maxShots)) return;
  ++shots;
  engine::Engine& e = engine::Engine::Current();
  engine::GameObject* b = e.Instantiate(*bullet, transform().position(), transform().rotation());
  if (!b) return;
  if (auto* rb = b->GetComponent<engine::Rigidbody>()) rb->SetVelocity(transform().forward() * speed);
  e.Destroy(b, lifetime);
}

ENGINE_COMPONENT(BulletEmitter) {
  t.Field("bullet", &BulletEmitter::bullet)
      .Field("rate", &BulletEmitter::rate)
      .Field("speed", &BulletEmitter::speed)
      .Field("lifetime", &BulletEmitter::lifetime)
      .Field("startDelay", &BulletEmitter::startDelay)
      .Field("maxShots", &BulletEmitter::maxShots)
      .Op("Fire", &BulletEmitter::Fire);
}
