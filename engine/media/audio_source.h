#pragma once
// A sound emitter on an object. Playback is tracked over unscaled time, so slowing the game
// down does not stretch sounds. `isPlaying` is true while its own clip or any one-shot it
// started is still sounding. Each sound started is traced as "sound" {clip, object} and
// queued on the AudioMixer for the desktop's player.
// A source that is not active and enabled does not play (logged), as on the device.
#include <memory>
#include <string>
#include <vector>

#include "engine/media/audio_clip.h"
#include "engine/runtime/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  // ---- settings
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  void Play();
  // Stops its own clip and any one-shots it started.
  void Stop();
  void PlayOnce(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
  bool isPlaying() const;
  // Unscaled seconds into the own clip, 0 when it is not playing.
  float time() const;

  void OnEnable() override;

 private:
  bool Start(const std::shared_ptr<AudioClip>& c, bool oneShot, float vol);
  double now() const;
  bool playing_ = false;
  double started_ = 0;
  double oneShotsEnd_ = 0;  // unscaled time when the last one-shot ends
};

}  // namespace engine
