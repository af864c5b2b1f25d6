#pragma once
// A sound asset: a PCM WAV file under assets/ (e.g. "audio/shoot.wav"). The header gives the
// length; the samples are kept for the desktop's player.
// Parsing checks every chunk size against the bytes present: a truncated or malformed file
// is refused with an error naming the file, never read past its end.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  std::string name;       // file name without folder and extension
  std::string path;       // as named in the scene, relative to assets/
  int frequency = 0;      // samples per second
  int channels = 0;
  int bitsPerSample = 0;
  bool floatSamples = false;
  int samples = 0;        // per channel
  std::vector<uint8_t> data;  // interleaved little-endian samples as stored

  float length() const { return frequency > 0 ? static_cast<float>(samples) / frequency : 0.f; }

  static std::shared_ptr<AudioClip> LoadAsset(const std::string& path, std::string& err);
  // Parses WAV bytes; `where` names the source in errors.
  static std::shared_ptr<AudioClip> ParseWav(const std::vector<uint8_t>& bytes, const std::string& where,
                                             std::string& err);
  // A silent clip of the given length (tests, placeholders).
  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int frequency = 44100);
};

}  // namespace engine
