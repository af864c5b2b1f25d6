#pragma once
// Shared by the runtime tests: a temporary assets/data folder that a test fills with small
// files, and `Recorder`, a component that writes every lifecycle hook it hears to a log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene_event.h"

namespace rt {

// Hooks heard, as "<object>[.<label>]:<hook>", in order.
std::vector<std::string>& Heard();

class Recorder : public engine::Component {
 public:
  int count = 0;
  std::string label;
  bool logFrames = false;
  std::string throwIn;  // hook name that throws
  engine::Ref<engine::GameObject> other;
  engine::Ref<Recorder> peer;
  engine::SceneEvent onPing;
  engine::SceneEventOf<int> onCount;
  engine::SceneEventOf<int, engine::GameObject*> onPair;
  std::vector<engine::Ref<engine::GameObject>> others;
  std::vector<std::string> got;  // arguments of Say, Pair and Aim

  void OnCreate() override { Hear("create"); }
  void OnEnable() override { Hear("enable"); }
  void OnDisable() override { Hear("disable"); }
  void BeforeFirstFrame() override { Hear("first"); }
  void EveryFrame() override {
    if (logFrames) Hear("frame");
  }
  void EveryPhysicsStep() override {
    if (throwIn == "step") throw std::runtime_error("boom in step");
  }
  void OnApplicationQuit() override { Hear("quit"); }
  void OnDestroyed() override { Hear("destroyed"); }
  void Ping() { Hear("ping"); }
  void Add(int n) { count += n; }
  void Say(std::string s) { got.push_back(std::move(s)); }
  void Pair(int n, engine::GameObject* o) { got.push_back(std::to_string(n) + (o ? o->name() : "null")); }
  void Aim(Recorder& r, bool on) { got.push_back(r.gameObject().name() + (on ? "+" : "-")); }

 private:
  void Hear(const char* hook);
};

// A fresh folder under the system's temp dir, removed at the end of the test.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes `text` to `relative` (folders made as needed) and returns the full path.
  std::filesystem::path Write(const std::string& relative, const std::string& text);
  engine::EngineConfig Config() const;  // assets under dir/assets, data under dir/data
  std::filesystem::path assets() const { return dir_ / "assets"; }
  std::filesystem::path data() const { return dir_ / "data"; }
  std::filesystem::path dir_;
};

// Collects "log" events of error level from the current engine's trace.
class ErrorLog {
 public:
  explicit ErrorLog(engine::Engine& e);
  ~ErrorLog();
  const std::vector<std::string>& lines() const { return lines_; }
  std::string All() const;

 private:
  engine::Engine& e_;
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace rt
