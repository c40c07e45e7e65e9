/*
 * Hands samples from the filling thread to readers through filled_: samples_ is written first and
 * read only once filled_ is seen true.
 */
#include "platform/audio/audio_clip.h"

#include <utility>

// frameCount_ is declared before samples_, so the size is taken before the vector is moved from.
AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)),
      frameCount_(static_cast<int>(samples.size())),
      samples_(std::move(samples)),
      filled_(true) {}

AudioClip::AudioClip(std::string name, int frameCount)
    : name_(std::move(name)), frameCount_(frameCount > 0 ? frameCount : 0), filled_(false) {}

const std::vector<float>& AudioClip::Samples() const {
  filled_.wait(false, std::memory_order_acquire);
  return samples_;
}

const float* AudioClip::ReadySamples() const { return IsFilled() ? samples_.data() : nullptr; }

float AudioClip::LengthSeconds() const {
  return static_cast<float>(frameCount_) / static_cast<float>(kSampleRate);
}

void AudioClip::Fill(std::vector<float> samples) {
  if (IsFilled()) return;
  samples.resize(static_cast<size_t>(frameCount_), 0.0f);
  samples_ = std::move(samples);
  // Pairs with the acquire loads in Samples and IsFilled: whoever sees true also sees the finished
  // vector.
  filled_.store(true, std::memory_order_release);
  filled_.notify_all();
}
