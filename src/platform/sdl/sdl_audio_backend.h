#pragma once
// The sound card through SDL: a 48 kHz float stereo device whose callback pulls from the
// mixer on SDL's audio thread. Without a usable device it logs a warning and stays closed,
// so the game plays on in silence.

#include <cstdint>

#include "platform/audio/audio_backend.h"

class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend() = default;
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  bool Open(AudioMixer& mixer) override;
  void Close() override;
  bool IsOpen() const override { return device_ != 0; }

 private:
  static void Callback(void* userdata, std::uint8_t* stream, int bytes);

  AudioMixer* mixer_ = nullptr;
  std::uint32_t device_ = 0;
};
