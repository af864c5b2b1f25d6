/*
 * Lets game code read and adjust the clock through static calls. Each call fetches the TimeState
 * from the current engine again, so nothing is cached here and an engine must be current.
 */
#include "engine/runtime/time.h"

#include "engine/runtime/engine.h"

namespace engine {

namespace {
TimeState& T() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
double Time::time() { return T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
float Time::timeScale() { return T().timeScale; }
// A negative scale is stored as 0, so -0.5 stops scaled time instead of reversing it.
void Time::SetTimeScale(float s) { T().timeScale = s < 0 ? 0 : s; }
long Time::frameCount() { return T().frameCount; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetVSyncCount(int n) { T().vSyncCount = n; }
int Time::vSyncCount() { return T().vSyncCount; }

}  // namespace engine
