/*
 * Turns elapsed seconds into whole frames for the mixer to skip, and renders on request into a
 * buffer it reuses.
 */
#include "platform/audio/null_audio_backend.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

NullAudioBackend::NullAudioBackend(int channels) : channels_(std::max(channels, 1)) {}

NullAudioBackend::~NullAudioBackend() { Close(); }

bool NullAudioBackend::Open(AudioMixer& mixer) {
  mixer_ = &mixer;
  return true;
}

void NullAudioBackend::Close() { mixer_ = nullptr; }

std::span<const float> NullAudioBackend::Render(int frames) {
  buffer_.assign(static_cast<size_t>(std::max(frames, 0)) * channels_, 0.0f);
  if (mixer_) mixer_->Mix(buffer_.data(), frames, channels_);
  return buffer_;
}

void NullAudioBackend::Advance(double seconds) {
  if (!mixer_ || seconds <= 0) return;
  // The fraction carries over: with 100.75 frames due, 100 are skipped and 0.75 waits for the next
  // call.
  pendingFrames_ += seconds * AudioClip::kSampleRate;
  const int frames = static_cast<int>(pendingFrames_);
  pendingFrames_ -= frames;
  mixer_->Skip(frames);
}
