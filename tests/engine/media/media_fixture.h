#pragma once
// Shared by the input, media and interface tests: an engine over a temporary assets folder,
// the trace events it emits, and small helpers to build objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"

namespace mt {

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes `bytes` to assets/`relative` (folders made as needed).
  void WriteAsset(const std::string& relative, const std::string& bytes);
  // Starts the engine (after assets are written, if the test needs them).
  engine::Engine& Start(int width = 540, int height = 960);
  // Trace events of `type`, in order.
  std::vector<nlohmann::json> Events(const std::string& type) const;
  std::vector<std::string> Errors() const;
  // A camera tagged "MainCamera" at `pos` looking along +z.
  engine::GameObject* MainCamera(engine::Vec3 pos = {0, 0, -10});

  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> e_;
  std::vector<nlohmann::json> events_;
};

// A minimal RIFF/WAVE file: 16-bit PCM, `channels`, `rate`, `frames` sample frames of silence.
std::string Wav(int rate, int channels, int frames);

}  // namespace mt
