#pragma once
// Plays the engine's sound clips through SDL2 audio: each clip's samples are converted once
// to the device's format (stereo float) and mixed by the audio thread. Without an audio device the player
// stays silent after one warning, so a machine without sound still plays.
// Voices are guarded by the device lock; the mix clamps to [-1, 1].
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/audio_clip.h"

namespace desktop {

class AudioPlayer {
 public:
  AudioPlayer() = default;
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // False (with `err`) when no device opens; the player then ignores Play().
  bool Open(std::string& err);
  bool isOpen() const { return device_ != 0; }

  // Starts `clip` at `volume` (0..1). False with `err` when its samples cannot be converted;
  // a clip that failed once is not retried (and not reported again).
  bool Play(const std::shared_ptr<engine::AudioClip>& clip, float volume, std::string& err);
  void StopAll();
  int activeVoices() const;
  long played() const { return played_; }  // sounds started so far

 private:
  struct Clip {
    std::vector<float> samples;  // interleaved stereo
  };
  struct Voice {
    std::shared_ptr<const Clip> clip;
    size_t at = 0;
    float volume = 1;
  };
  std::shared_ptr<const Clip> Convert(const engine::AudioClip& clip, std::string& err) const;
  static void Callback(void* self, unsigned char* stream, int len);
  void Mix(float* out, int frames);

  unsigned device_ = 0;
  int rate_ = 44100;
  // Keyed by the engine's clip, held so that its address is never reused while cached.
  std::map<std::shared_ptr<engine::AudioClip>, std::shared_ptr<const Clip>> clips_;  // null: failed
  std::vector<Voice> voices_;
  long played_ = 0;
};

}  // namespace desktop
