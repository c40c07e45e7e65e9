#pragma once
// A named piece of sound: mono float samples at the mixer's rate. Clips are immutable once
// made and shared (std::shared_ptr<const AudioClip>) between the sound bank and every voice
// that plays them, so a clip lives as long as anything still sounds it.

#include <string>
#include <vector>

class AudioClip {
 public:
  /// Every clip and the mixer's output run at this rate.
  static constexpr int kSampleRate = 48000;

  AudioClip(std::string name, std::vector<float> samples);

  const std::string& Name() const { return name_; }
  /// Mono samples, nominally within [-1, 1].
  const std::vector<float>& Samples() const { return samples_; }
  int FrameCount() const { return static_cast<int>(samples_.size()); }
  /// Length when played at pitch 1.
  float LengthSeconds() const;

 private:
  std::string name_;
  std::vector<float> samples_;
};
