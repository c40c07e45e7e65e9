#include "platform/audio/audio_clip.h"

#include <utility>

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

float AudioClip::LengthSeconds() const {
  return static_cast<float>(samples_.size()) / static_cast<float>(kSampleRate);
}
