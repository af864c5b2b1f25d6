/*
 * Gives each test its own temporary assets folder and an engine reading from it, and collects the
 * trace events that the engine emits. SetUp makes the folder, the test may write assets, and Start
 * then builds the engine and begins listening. Events and Errors filter what was collected so far.
 * TearDown undoes this in reverse, and Wav builds sound files in memory for tests that need one.
 */
#include "media_fixture.h"

#include <fstream>
#include <random>

#include "engine/media/camera.h"
#include "engine/runtime/log.h"

namespace mt {

void MediaTest::SetUp() {
  std::random_device rd;
  // Two random numbers in the name keep tests that run at the same time out of each other's
  // folders.
  dir_ = std::filesystem::temp_directory_path() / ("gp-media-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir_ / "assets");
  engine::Log::SetStderr(false);
}

void MediaTest::TearDown() {
  // The engine goes first, while the folder it reads from and the event list its listener writes
  // to still exist.
  e_.reset();
  std::error_code ec;
  // With an error code passed in, a folder that cannot be removed does not throw and fail the
  // test.
  std::filesystem::remove_all(dir_, ec);
  engine::Log::SetStderr(true);
}

void MediaTest::WriteAsset(const std::string& relative, const std::string& bytes) {
  auto p = dir_ / "assets" / relative;
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of the statement, so the file is complete when the
  // engine reads it. Binary mode keeps the bytes unchanged.
  std::ofstream(p, std::ios::binary) << bytes;
}

engine::Engine& MediaTest::Start(int width, int height) {
  engine::EngineConfig c;
  c.assetsRoot = dir_ / "assets";
  c.screenWidth = width;
  c.screenHeight = height;
  c.loadProjectSettings = false;
  e_ = std::make_unique<engine::Engine>(c);
  // Events emitted during construction are not collected. A second Start adds to the same list,
  // which is not cleared.
  e_->trace().AddListener([this](const nlohmann::json& j) { events_.push_back(j); });
  return *e_;
}

std::vector<nlohmann::json> MediaTest::Events(const std::string& type) const {
  std::vector<nlohmann::json> out;
  for (auto& j : events_)
    if (j["type"] == type) out.push_back(j);
  return out;
}

std::vector<std::string> MediaTest::Errors() const {
  std::vector<std::string> out;
  for (auto& j : Events("log"))
    if (j["level"] == "error") out.push_back(j["message"]);
  return out;
}

engine::GameObject* MediaTest::MainCamera(engine::Vec3 pos) {
  auto* o = e_->CreateObject("Main Camera");
  o->SetTag("MainCamera");
  o->transform().SetPosition(pos);
  o->AddComponent<engine::Camera>();
  return o;
}

namespace {
void Put32(std::string& s, uint32_t v) {
  // Lowest byte first, as RIFF requires: 1000 is written as E8 03 00 00.
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}
}  // namespace

std::string Wav(int rate, int channels, int frames) {
  // Two bytes per sample: 4000 frames of 2 channels give 16000 bytes. The RIFF size adds 36 for
  // what lies between that field and the samples, here 16036.
  uint32_t data = static_cast<uint32_t>(frames * channels * 2);
  std::string s = "RIFF";
  Put32(s, 36 + data);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, static_cast<uint16_t>(channels));
  Put32(s, static_cast<uint32_t>(rate));
  Put32(s, static_cast<uint32_t>(rate * channels * 2));
  Put16(s, static_cast<uint16_t>(channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, data);
  s.append(data, '\0');
  return s;
}

}  // namespace mt
