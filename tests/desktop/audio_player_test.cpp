// Sound through SDL's audio on its silent "dummy" device: clips convert, play out and end.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/desktop/audio_player.h"
#include "engine/media/audio_clip.h"

namespace {

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string err;
    ASSERT_TRUE(player.Open(err)) << err;
  }
  // Waits (up to a generous limit) for every voice to finish.
  bool Drains() {
    for (int i = 0; i < 400 && player.activeVoices() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return player.activeVoices() == 0;
  }
  desktop::AudioPlayer player;
};

TEST_F(AudioFixture, ClipsOfEachStoredFormatPlayAndEnd) {
  struct Case {
    int bits;
    bool isFloat;
    int channels;
    int frequency;
  };
  const Case cases[] = {{16, false, 1, 22050}, {8, false, 2, 44100}, {32, true, 1, 48000}, {32, false, 2, 11025}};
  for (const Case& c : cases) {
    auto clip = engine::AudioClip::Create("tone", 0.05f, c.frequency);
    clip->bitsPerSample = c.bits;
    clip->floatSamples = c.isFloat;
    clip->channels = c.channels;
    clip->data.assign(static_cast<size_t>(clip->samples) * c.channels * (c.bits / 8), 0);
    std::string err;
    EXPECT_TRUE(player.Play(clip, 0.8f, err)) << c.bits << " bits: " << err;
  }
  EXPECT_EQ(player.activeVoices(), 4);
  EXPECT_TRUE(Drains());
}

TEST_F(AudioFixture, BadClipsAreRefusedOnceAndShortDataIsNotOverrun) {
  auto odd = engine::AudioClip::Create("odd", 0.05f);
  odd->path = "audio/odd.wav";
  odd->bitsPerSample = 24;
  std::string err;
  EXPECT_FALSE(player.Play(odd, 1, err));
  EXPECT_NE(err.find("audio/odd.wav"), std::string::npos) << err;
  err.clear();
  EXPECT_FALSE(player.Play(odd, 1, err));
  EXPECT_TRUE(err.empty()) << "reported twice: " << err;

  // The header promises a second of sound; only a few bytes are there.
  auto cut = engine::AudioClip::Create("cut", 1.f);
  cut->data.resize(10);
  EXPECT_TRUE(player.Play(cut, 1, err)) << err;
  EXPECT_TRUE(Drains());
  EXPECT_FALSE(player.Play(nullptr, 1, err));
}

}  // namespace
