/*
 * Starts sounds and works out whether they still sound by comparing unscaled time with stored
 * moments. Play and PlayOnce both go through Start, which refuses an inactive source, traces the
 * sound and queues it on the AudioMixer. They update the playback state only after Start succeeds.
 */
#include "engine/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/media/audio_mixer.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(AudioSource) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
}

double AudioSource::now() const { return Engine::Current().time().unscaledTime; }

// The clip is dereferenced here, so callers must rule out null first.
bool AudioSource::Start(const std::shared_ptr<AudioClip>& c, bool oneShot, float vol) {
  if (!enabledAndActive()) {
    Log::Error("AudioSource on '" + name() + "' cannot play: it is not active and enabled");
    return false;
  }
  Engine& e = Engine::Current();
  e.trace().Emit("sound", [&](nlohmann::json& j) {
    j["clip"] = c->name;
    j["object"] = name();
  });
  // A muted source still queues its sound, at volume 0, and a one-shot is never queued as a loop
  // even when the source loops.
  AudioMixer::Get().Add({c, name(), mute ? 0.f : vol, loop && !oneShot, oneShot, e.time().frameCount, this});
  return true;
}

void AudioSource::Play() {
  if (!clip) return;  // nothing to play, as on the device
  if (!Start(clip, false, volume)) return;
  playing_ = true;
  started_ = now();
}

void AudioSource::Stop() {
  playing_ = false;
  oneShotsEnd_ = 0;
}

void AudioSource::PlayOnce(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) {
    Log::Error("AudioSource on '" + name() + "': PlayOnce was given no clip");
    return;
  }
  if (!Start(c, true, volume * volumeScale)) return;
  // Keeps the latest end, so a short one-shot cannot cut a longer one: with one ending at 3, a 1
  // second clip started at 0.5 leaves 3.
  oneShotsEnd_ = std::max(oneShotsEnd_, now() + c->length());
}

bool AudioSource::isPlaying() const {
  double t = now();
  if (t < oneShotsEnd_) return true;
  if (!playing_ || !clip) return false;
  return loop || t < started_ + clip->length();
}

float AudioSource::time() const {
  if (!playing_ || !clip || !isPlaying()) return 0;
  double into = now() - started_;
  float len = clip->length();
  // Wraps to the current pass: 2.5 seconds into a 1 second loop gives 0.5. A zero length would
  // make fmod return NaN.
  if (loop && len > 0) into = std::fmod(into, static_cast<double>(len));
  return static_cast<float>(into);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip && !playing_) Play();
}

}  // namespace engine
