/*
 * Turns WAV bytes into an AudioClip, or builds a silent one. LoadAsset resolves a path, reads the
 * file and hands its bytes to ParseWav, which walks the chunks, has ReadFormat check the format
 * and copies the samples out. A failure gives a null pointer with the reason in err, and ParseWav
 * makes a clip only once both a format and a data chunk were found.
 */
#include "engine/media/audio_clip.h"

#include <cstring>
#include <filesystem>

#include "engine/runtime/assets.h"
#include "engine/runtime/json_reader.h"

namespace engine {

namespace {
// Builds the value byte by byte, lowest first, whatever the host's byte order: 44 AC 00 00 gives
// 0xAC44, or 44100. The top byte is widened to unsigned first because as an int it could be
// shifted into the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The constant false lets a check set the error and fail in one return statement.
bool Refuse(std::string& err, const std::string& where, const std::string& why) {
  err = where + ": not a usable WAV file: " + why;
  return false;
}

struct Format {
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
};

// The caller must have checked that size bytes are readable at p. On failure f may be partly
// filled, so it counts only after a true result.
bool ReadFormat(const uint8_t* p, uint32_t size, Format& f, const std::string& where, std::string& err) {
  if (size < 16) return Refuse(err, where, "format chunk too short");
  f.tag = U16(p);
  f.channels = U16(p + 2);
  f.rate = U32(p + 4);
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  // The sub-format sits in bytes 24 and 25, hence the 26. A shorter extensible chunk keeps its tag
  // and is refused by the next check.
  if (f.tag == 0xFFFE && size >= 26) f.tag = U16(p + 24);  // extensible: the sub-format decides
  if (f.tag != 1 && f.tag != 3) return Refuse(err, where, "only PCM and float samples are supported");
  if (f.channels == 0 || f.rate == 0 || f.blockAlign == 0)
    return Refuse(err, where, "zero channels, sample rate or block size");
  // The clip keeps the rate as an int: a larger one would read back negative.
  if (f.rate > 0x7FFFFFFFu) return Refuse(err, where, "sample rate out of range");
  // Sample sizes round up to whole bytes: two channels of 12 bits need blocks of 2 * 2 = 4.
  if (f.bits == 0 || f.blockAlign != f.channels * ((f.bits + 7) / 8))
    return Refuse(err, where, "block size does not match channels and sample size");
  return true;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::ParseWav(const std::vector<uint8_t>& b, const std::string& where,
                                               std::string& err) {
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    Refuse(err, where, "no RIFF/WAVE header");
    return nullptr;
  }
  Format f;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  uint32_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    std::string id(b.begin() + static_cast<long>(pos), b.begin() + static_cast<long>(pos + 4));
    uint32_t size = U32(&b[pos + 4]);
    size_t body = pos + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap, while adding
    // size to body could where size_t has 32 bits.
    if (size > b.size() - body) {
      Refuse(err, where, "chunk '" + id + "' runs past the end of the file (truncated?)");
      return nullptr;
    }
    // Format and data may come in either order, a repeated chunk replaces the earlier one, and
    // other ids are skipped.
    if (id == "fmt ") {
      if (!ReadFormat(&b[body], size, f, where, err)) return nullptr;
      haveFormat = true;
    } else if (id == "data") {
      data = b.data() + body;
      dataSize = size;
    }
    pos = body + size + (size & 1);  // chunks are padded to an even size
  }
  if (!haveFormat) {
    Refuse(err, where, "no format chunk");
    return nullptr;
  }
  if (!data) {
    Refuse(err, where, "no data chunk");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->frequency = static_cast<int>(f.rate);
  clip->channels = f.channels;
  clip->bitsPerSample = f.bits;
  clip->floatSamples = f.tag == 3;
  // The division drops an incomplete last block: 10 bytes in blocks of 4 give 2 samples per
  // channel, and 8 bytes are copied.
  clip->samples = static_cast<int>(dataSize / f.blockAlign);
  clip->data.assign(data, data + static_cast<size_t>(clip->samples) * f.blockAlign);
  clip->name = std::filesystem::path(where).stem().string();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& path, std::string& err) {
  auto file = Assets::Resolve(path, err);
  if (!file) return nullptr;
  std::string text, readErr;
  // No size limit worth the name: a clip is whatever the designer recorded.
  if (!JsonReader::ReadBytes(*file, path, text, readErr, size_t{1} << 40)) {
    err = "cannot open audio clip '" + path + "'";
    return nullptr;
  }
  std::vector<uint8_t> bytes(text.size());
  // An empty vector may have a null data pointer, which memcpy does not accept even for zero
  // bytes.
  if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
  auto clip = ParseWav(bytes, path, err);
  if (clip) clip->path = path;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->frequency = frequency > 0 ? frequency : 44100;
  clip->channels = 1;
  clip->bitsPerSample = 16;
  // Adding 0.5 rounds to the nearest sample: 0.5 seconds at 44100 gives 22050. A zero or negative
  // length gives an empty clip.
  clip->samples = lengthSeconds > 0 ? static_cast<int>(lengthSeconds * clip->frequency + 0.5f) : 0;
  clip->data.assign(static_cast<size_t>(clip->samples) * 2, 0);
  return clip;
}

}  // namespace engine
