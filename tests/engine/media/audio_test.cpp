/*
 * Checks reading of WAV data, playback timing, and the trace left by sounds and haptics. The
 * parsing tests build bytes in memory and need no engine, while the loading and playback tests
 * call Start first, after writing their files. Playback is judged by running a known number of
 * frames and comparing the elapsed real time with the clip length. What was played is then read
 * back from the trace events and from the mixer.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_mixer.h"
#include "engine/media/audio_source.h"
#include "engine/media/haptics.h"
#include "media_fixture.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {

class AudioTest : public mt::MediaTest {};

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(AudioTest, WavLengthComesFromTheHeader) {
  std::string err;
  // 4000 sample frames at 8000 per second give 0.5 s; the two channels do not double it. The
  // clip's name is the file name without folder and extension.
  auto clip = AudioClip::ParseWav(Bytes(mt::Wav(8000, 2, 4000)), "audio/shoot.wav", err);
  ASSERT_TRUE(clip) << err;
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->name, "shoot");

  // An odd-sized chunk before the data is padded to an even size.
  std::string wav = mt::Wav(1000, 1, 250);
  // The chunk declares 3 bytes, followed by "abc" and one pad byte. The explicit length 4 keeps
  // the zero bytes of the size, which a plain C string would cut off.
  std::string extra = std::string("LIST") + std::string("\x03\0\0\0", 4) + "abc" + '\0';
  // Offset 36 is where the 12-byte RIFF header and the 24-byte format chunk end, so the extra
  // chunk lands just before "data". A reader that skipped 3 bytes and not 4 would miss the data
  // chunk.
  wav.insert(36, extra);
  clip = AudioClip::ParseWav(Bytes(wav), "padded.wav", err);
  ASSERT_TRUE(clip) << err;
  EXPECT_FLOAT_EQ(clip->length(), 0.25f);
}

TEST_F(AudioTest, MalformedWavIsRefusedWithAReason) {
  std::string good = mt::Wav(8000, 1, 100);
  std::string zeroRate = good;
  // Bytes 24 to 27 hold the sample rate, by which the length is divided.
  zeroRate[24] = zeroRate[25] = zeroRate[26] = zeroRate[27] = 0;
  // Keeps the header and the format chunk and drops everything from "data" on.
  std::string noData = good.substr(0, 36);
  std::string wrongBlock = good;
  // Bytes 32 and 33 hold the block size, which is 2 for one channel of 16 bits.
  wrongBlock[32] = 7;
  struct Case {
    std::string bytes, reason;
  } cases[] = {
      {"", "no RIFF/WAVE header"},
      {"RIFF\0\0\0\0WAVX", "no RIFF/WAVE header"},
      {good.substr(0, good.size() - 10), "runs past the end"},
      {zeroRate, "zero channels, sample rate"},
      {noData, "no data chunk"},
      {wrongBlock, "block size does not match"},
  };
  // Each reason has to name the file too, so a bad asset can be found from the message alone.
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(AudioClip::ParseWav(Bytes(c.bytes), "bad.wav", err));
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_NE(err.find("bad.wav"), std::string::npos) << err;
  }
}

TEST_F(AudioTest, ClipsLoadByPathUnderAssetsOnly) {
  WriteAsset("audio/hit.wav", mt::Wav(1000, 1, 300));
  Start();
  std::string err;
  auto clip = AudioClip::LoadAsset("audio/hit.wav", err);
  ASSERT_TRUE(clip) << err;
  EXPECT_EQ(clip->path, "audio/hit.wav");
  EXPECT_FLOAT_EQ(clip->length(), 0.3f);
  // The path is relative to the assets folder and may not climb out of it.
  EXPECT_FALSE(AudioClip::LoadAsset("../outside.wav", err));
  EXPECT_FALSE(AudioClip::LoadAsset("audio/missing.wav", err));
  EXPECT_NE(err.find("audio/missing.wav"), std::string::npos);
}

TEST_F(AudioTest, IsPlayingFollowsUnscaledTimeAndSoundsAreTraced) {
  Start();
  auto* src = e_->CreateObject("Player")->AddComponent<AudioSource>();
  src->clip = AudioClip::Create("loop", 1.0f);
  auto shot = AudioClip::Create("shoot", 0.5f);
  e_->time().timeScale = 0.25f;  // slowed game time must not stretch sounds

  src->PlayOnce(shot);
  EXPECT_TRUE(src->isPlaying());
  // 24 frames are 0.4 s, short of the 0.5 s clip; the next 7 bring it to about 0.52 s. Measured in
  // game time at a scale of 0.25 it would still be playing.
  e_->RunFrames(24, 1.f / 60);  // 0.4 s of real time
  EXPECT_TRUE(src->isPlaying());
  e_->RunFrames(7, 1.f / 60);
  EXPECT_FALSE(src->isPlaying());

  src->Play();
  // 54 frames reach 0.9 s of the one-second clip, and 7 more pass its end at about 1.02 s.
  e_->RunFrames(54, 1.f / 60);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.9f, 1e-3f);
  e_->RunFrames(7, 1.f / 60);
  EXPECT_FALSE(src->isPlaying());

  src->loop = true;
  src->Play();
  // Two seconds, twice the clip's length, so only looping can keep it playing.
  e_->RunFrames(120, 1.f / 60);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());

  auto sounds = Events("sound");
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0]["clip"], "shoot");
  EXPECT_EQ(sounds[0]["object"], "Player");
  EXPECT_EQ(sounds[1]["clip"], "loop");
  auto taken = engine::AudioMixer::Get().Take();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_TRUE(taken[0].oneShot);
  EXPECT_TRUE(taken[2].loop);
  // Take empties the mixer's list, so a second call finds nothing.
  EXPECT_TRUE(engine::AudioMixer::Get().Take().empty());
}

TEST_F(AudioTest, SilentCasesAreReported) {
  Start();
  auto* obj = e_->CreateObject("Quiet");
  auto* src = obj->AddComponent<AudioSource>();
  src->Play();  // no clip: nothing
  src->PlayOnce(nullptr);
  src->clip = AudioClip::Create("c", 1);
  obj->SetActive(false);
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(Events("sound").empty());
  // Three calls stay silent but two errors are expected, so the two calls without a clip yield one
  // error between them.
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("no clip"), std::string::npos);
  EXPECT_NE(errors[1].find("not active"), std::string::npos);
}

TEST_F(AudioTest, HapticsAreTracedByKind) {
  Start();
  engine::Haptics::LightImpact();
  engine::Haptics::MediumImpact();
  engine::Haptics::Success();
  engine::Haptics::LightImpact();
  std::vector<std::string> kinds;
  for (auto& j : Events("haptic")) kinds.push_back(j["kind"]);
  EXPECT_EQ(kinds, (std::vector<std::string>{"light", "medium", "success", "light"}));
  EXPECT_EQ(engine::Haptics::Get().count("light"), 2);
}

}  // namespace
