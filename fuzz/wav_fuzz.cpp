// WAV clips: any bytes. A clip that parses holds whole sample frames taken from inside the
// input; one that does not has a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/audio_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string err;
  auto clip = engine::AudioClip::ParseWav(bytes, "audio/fuzz.wav", err);
  if (!clip) {
    if (err.empty()) __builtin_trap();
    return 0;
  }
  size_t frame = static_cast<size_t>(clip->channels) * static_cast<size_t>((clip->bitsPerSample + 7) / 8);
  if (clip->channels <= 0 || clip->frequency <= 0 || clip->samples < 0 || clip->data.size() > size ||
      (frame && clip->data.size() != static_cast<size_t>(clip->samples) * frame))
    __builtin_trap();
  return 0;
}
