#pragma once
// Sounds started in the running engine, waiting for the desktop's player to take them.
// Bounded: when nobody takes them (headless runs) only the latest kMax are kept.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/audio_clip.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/object.h"

namespace engine {

class AudioSource;

struct PlayedSound {
  std::shared_ptr<AudioClip> clip;
  std::string object;
  float volume = 1;
  bool loop = false;
  bool oneShot = false;
  long frame = 0;
  // The source that played it: a player stops a loop once the source no longer plays.
  Ref<AudioSource> source;
};

class AudioMixer : public EngineService {
 public:
  static constexpr size_t kMax = 256;
  static AudioMixer& Get();
  void Add(PlayedSound s);
  // The sounds started since the last call, oldest first.
  std::vector<PlayedSound> Take();
  long totalPlayed() const { return total_; }

 private:
  std::deque<PlayedSound> pending_;
  long total_ = 0;
};

}  // namespace engine
