#pragma once
// A subsystem that joins the frame loop (physics, input, media...). Created on first use
// through Engine::Service<T>(); phases run in the order services were created (engine.h has
// where each phase falls in a frame).
namespace engine {

class GameObject;

class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void PhysicsStep(float /*dt*/) {}
  virtual void InputPhase() {}
  virtual void AnimationPhase() {}
  virtual void EndOfFrame() {}
  virtual void OnObjectDestroyed(GameObject&) {}
};

}  // namespace engine
