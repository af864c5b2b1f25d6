/*
 * Converts each sound once to stereo floats at the device's rate, then adds up the running voices
 * whenever SDL asks for more audio. Open has to succeed before Play does anything. Play runs on
 * the caller's thread and hands a voice over under the device lock, which SDL also holds around
 * the callback, so Mix takes no lock itself. The clip cache stays outside that lock because the
 * audio thread does not use it.
 */
#include "app/desktop/audio_player.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace desktop {
namespace {

void Quiet(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library writes its own lines to stderr for every device it cannot open (the usual
// case on a machine or virtual display without sound); the one line that matters is ours.
void SilenceAlsa() {
  // Looked up at run time, so a machine without ALSA just skips this.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Quiet);
  // Kept loaded: SDL opens the same library and the handler must stay valid.
}

}  // namespace

AudioPlayer::~AudioPlayer() {
  if (device_) {
    // Closing the device first ends the callbacks, which use this object's voices, before those
    // members are destroyed. A failed Open leaves no device and has already undone its own
    // subsystem start.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioPlayer::Open(std::string& err) {
  // Has to come before SDL starts audio, which is when ALSA begins to complain.
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    err = std::string("no audio (") + SDL_GetError() + ")";
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioPlayer::Callback;
  want.userdata = this;
  // The rate alone may differ from the request; SDL adapts format and channel count itself, so Mix
  // can rely on stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    err = std::string("no audio device (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  // SDL opens devices paused, so no callback runs until this.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

std::shared_ptr<const AudioPlayer::Clip> AudioPlayer::Convert(const engine::AudioClip& c, std::string& err) const {
  // Zero stays for layouts not listed, such as 24-bit samples, and is refused below.
  SDL_AudioFormat format = 0;
  if (c.floatSamples && c.bitsPerSample == 32) format = AUDIO_F32LSB;
  else if (!c.floatSamples && c.bitsPerSample == 16) format = AUDIO_S16LSB;
  else if (!c.floatSamples && c.bitsPerSample == 8) format = AUDIO_U8;
  else if (!c.floatSamples && c.bitsPerSample == 32) format = AUDIO_S32LSB;
  if (format == 0 || c.channels < 1 || c.channels > 8 || c.frequency <= 0) {
    err = "sound " + c.path + ": unsupported sample format";
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(c.channels), c.frequency, AUDIO_F32SYS, 2, rate_) < 0) {
    err = "sound " + c.path + ": cannot convert (" + SDL_GetError() + ")";
    return nullptr;
  }
  const size_t frameBytes = static_cast<size_t>(c.channels) * (c.bitsPerSample / 8);
  // The shorter of the stored bytes and the declared length, so the copy cannot read past the
  // data. A 16-bit stereo frame is 2 * 2 = 4 bytes.
  const size_t len = std::min(c.data.size(), static_cast<size_t>(c.samples) * frameBytes);
  // SDL converts in place, so the buffer needs room for the largest intermediate stage, not just
  // the input.
  std::vector<Uint8> work(len * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), c.data.data(), len);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    err = "sound " + c.path + ": cannot convert (" + SDL_GetError() + ")";
    return nullptr;
  }
  size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
  auto clip = std::make_shared<Clip>();
  clip->samples.resize(bytes / sizeof(float));
  std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(float));
  return clip;
}

bool AudioPlayer::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume, std::string& err) {
  if (!device_ || !clip) return false;
  auto it = clips_.find(clip);
  // Converted before the lock is taken, so a long clip does not hold up the audio thread. A
  // failure is stored as null.
  if (it == clips_.end()) it = clips_.emplace(clip, Convert(*clip, err)).first;
  if (!it->second) return false;
  SDL_LockAudioDevice(device_);
  voices_.push_back({it->second, 0, std::clamp(volume, 0.f, 1.f)});
  SDL_UnlockAudioDevice(device_);
  ++played_;
  return true;
}

void AudioPlayer::StopAll() {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  voices_.clear();
  SDL_UnlockAudioDevice(device_);
}

int AudioPlayer::activeVoices() const {
  if (!device_) return 0;
  SDL_LockAudioDevice(device_);
  int n = static_cast<int>(voices_.size());
  SDL_UnlockAudioDevice(device_);
  return n;
}

void AudioPlayer::Callback(void* self, unsigned char* stream, int len) {
  // The length is in bytes, 8 to a stereo frame: 8192 bytes are 1024 frames.
  static_cast<AudioPlayer*>(self)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void AudioPlayer::Mix(float* out, int frames) {
  const size_t n = static_cast<size_t>(frames) * 2;
  // Voices are added onto the buffer, so it must start silent.
  std::fill(out, out + n, 0.f);
  for (Voice& v : voices_) {
    const auto& s = v.clip->samples;
    size_t take = std::min(n, s.size() - v.at);
    for (size_t i = 0; i < take; ++i) out[i] += s[v.at + i] * v.volume;
    v.at += take;
  }
  // Clamped after the sum: voices at 0.7 and 0.6 give 1.3, which becomes 1.
  for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
  // Dropping finished voices here keeps the remaining count above from going below zero; an empty
  // clip leaves on its first pass.
  std::erase_if(voices_, [](const Voice& v) { return v.at >= v.clip->samples.size(); });
}

}  // namespace desktop
