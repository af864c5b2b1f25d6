/*
 * Gives the runtime tests a component that records its calls, a temporary folder and a collector
 * of error messages. Recorder instances append to one list shared by the whole process, which
 * SetUp empties; tests without that fixture clear it themselves. ErrorLog listens to an engine's
 * trace while it exists.
 */
#include "runtime_fixture.h"

#include <fstream>
#include <random>

#include "engine/runtime/type_registry.h"

namespace rt {

std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

void Recorder::Hear(const char* hook) {
  // Recorded before the throw, so a failing hook still appears. Entries read "B:ping", or
  // "B.x:ping" with label "x".
  Heard().push_back(gameObject().name() + (label.empty() ? "" : "." + label) + ":" + hook);
  if (throwIn == hook) throw std::runtime_error(std::string("boom in ") + hook);
}

ENGINE_COMPONENT(Recorder) {
  t.Field("count", &Recorder::count)
      .Field("label", &Recorder::label)
      .Field("logFrames", &Recorder::logFrames)
      .Field("throwIn", &Recorder::throwIn)
      .Field("other", &Recorder::other)
      .Field("peer", &Recorder::peer)
      .Field("onPing", &Recorder::onPing)
      .Field("onCount", &Recorder::onCount)
      .Field("onPair", &Recorder::onPair)
      .Field("others", &Recorder::others);
  // Scheduled calls and host messages find operations by these strings, so renaming one breaks its
  // callers.
  t.Op("Ping", &Recorder::Ping).Op("Add", &Recorder::Add).Op("Say", &Recorder::Say);
  t.Op("Pair", &Recorder::Pair).Op("Aim", &Recorder::Aim);
}

void TempDirTest::SetUp() {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("gp-runtime-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir_ / "assets");
  Heard().clear();
  engine::Log::SetStderr(false);
}

void TempDirTest::TearDown() {
  std::error_code ec;
  // Links are removed, not followed, so one pointing back to dir_ does no harm.
  std::filesystem::remove_all(dir_, ec);
  engine::Log::SetStderr(true);
}

std::filesystem::path TempDirTest::Write(const std::string& relative, const std::string& text) {
  auto p = dir_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

engine::EngineConfig TempDirTest::Config() const {
  engine::EngineConfig c;
  c.assetsRoot = assets();
  c.dataDir = data();
  return c;
}

ErrorLog::ErrorLog(engine::Engine& e) : e_(e) {
  id_ = e_.trace().AddListener([this](const nlohmann::json& j) {
    // The type test comes first because a const json must not be indexed with an absent key, and
    // other events may lack a level.
    if (j["type"] == "log" && j["level"] == "error") lines_.push_back(j["message"].get<std::string>());
  });
}

// Uses the engine, so declare an ErrorLog after its Engine.
ErrorLog::~ErrorLog() { e_.trace().RemoveListener(id_); }

std::string ErrorLog::All() const {
  std::string s;
  for (auto& l : lines_) s += l + "\n";
  return s;
}

}  // namespace rt
