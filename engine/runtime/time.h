#pragma once
// Game time. Frame time and the physics step both scale with the time scale; unscaled
// frame time does not. Target frame rate and vertical sync are kept for the desktop loop.
namespace engine {

// Slack for comparing game times that are sums of float steps.
inline constexpr double kTimeEpsilon = 1e-6;

struct TimeState {
  double time = 0;            // game seconds since start (scaled)
  double unscaledTime = 0;
  double fixedTime = 0;       // game time of the last physics step
  float deltaTime = 0;        // this frame's scaled time, or the physics step inside one
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.f / 3.f;  // caps physics catch-up after a long frame
  int targetFrameRate = -1;
  int vSyncCount = 1;
  long frameCount = 0;
  long physicsStepCount = 0;
  bool inPhysicsStep = false;
};

// Read access for game code; forwards to the current engine.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void SetTimeScale(float s);
  static long frameCount();
  static void SetTargetFrameRate(int fps);
  static int targetFrameRate();
  static void SetVSyncCount(int n);
  static int vSyncCount();
};

}  // namespace engine
