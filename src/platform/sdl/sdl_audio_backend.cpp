#include "platform/sdl/sdl_audio_backend.h"

#include <SDL.h>

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"

namespace {
constexpr int kChannels = 2;
// About 21 ms at 48 kHz: short enough for taps to feel immediate, long enough not to starve.
constexpr Uint16 kBufferFrames = 1024;
}  // namespace

SdlAudioBackend::~SdlAudioBackend() { Close(); }

bool SdlAudioBackend::Open(AudioMixer& mixer) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio device, playing silently: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = AudioClip::kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kChannels;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudioBackend::Callback;
  wanted.userdata = this;
  mixer_ = &mixer;
  // No allowed changes: SDL converts to whatever the card wants, so Mix always sees this format.
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    Log::Warning(std::string("No audio device, playing silently: ") + SDL_GetError());
    mixer_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioBackend::Close() {
  if (device_ == 0) return;
  // Closing waits for a running callback, so the mixer is free once this returns.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  mixer_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* userdata, std::uint8_t* stream, int bytes) {
  auto* self = static_cast<SdlAudioBackend*>(userdata);
  int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
  self->mixer_->Mix(reinterpret_cast<float*>(stream), frames, kChannels);
}
