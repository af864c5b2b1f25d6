/*
 * Queues started sounds until Take moves them out and empties the queue; total_ goes on counting,
 * including sounds dropped from the front at the cap.
 */
#include "engine/media/audio_mixer.h"

namespace engine {

AudioMixer& AudioMixer::Get() { return Engine::Current().Service<AudioMixer>(); }

void AudioMixer::Add(PlayedSound s) {
  ++total_;
  pending_.push_back(std::move(s));
  if (pending_.size() > kMax) pending_.pop_front();
}

std::vector<PlayedSound> AudioMixer::Take() {
  std::vector<PlayedSound> out(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
  pending_.clear();
  return out;
}

}  // namespace engine
