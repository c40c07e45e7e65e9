#pragma once
// A backend with no device, for headless runs and tests: it moves the mixer on at the
// simulation's pace (Advance) without mixing, since nobody listens, so sounds still end on
// schedule; a test can step the mixer by hand with Render to hear what a device would have.

#include <span>
#include <vector>

#include "platform/audio/audio_backend.h"

class NullAudioBackend : public AudioBackend {
 public:
  explicit NullAudioBackend(int channels = 2);
  ~NullAudioBackend() override;

  bool Open(AudioMixer& mixer) override;
  void Close() override;
  bool IsOpen() const override { return mixer_ != nullptr; }
  void Advance(double seconds) override;

  /// Mixes `frames` interleaved frames from the mixer (silence while closed). The span is
  /// valid until the next Render.
  std::span<const float> Render(int frames);
  int Channels() const { return channels_; }

 private:
  int channels_;
  AudioMixer* mixer_ = nullptr;
  std::vector<float> buffer_;
  double pendingFrames_ = 0;  // the part of a frame not yet consumed
};
