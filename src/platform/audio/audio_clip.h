#pragma once
// A named piece of sound: mono float samples at the mixer's rate. Clips are shared
// (std::shared_ptr<const AudioClip>) between the sound bank and every voice that plays them,
// so a clip lives as long as anything still sounds it.
//
// A clip may be made before its samples: it then has its name and length at once, so the
// game can play it, time it and let it end on schedule, and it sounds as silence until
// whoever makes the samples (usually another thread) fills it. Once filled it never changes.

#include <atomic>
#include <string>
#include <vector>

class AudioClip {
 public:
  /// Every clip and the mixer's output run at this rate.
  static constexpr int kSampleRate = 48000;

  /// A clip with all its samples.
  AudioClip(std::string name, std::vector<float> samples);
  /// A clip of `frameCount` frames whose samples come later, through Fill.
  AudioClip(std::string name, int frameCount);

  const std::string& Name() const { return name_; }
  /// Mono samples, nominally within [-1, 1]. Waits for a clip that is not filled yet.
  const std::vector<float>& Samples() const;
  /// The samples when they are there, else nullptr; never waits. Safe from any thread.
  const float* ReadySamples() const;
  bool IsFilled() const { return filled_.load(std::memory_order_acquire); }
  int FrameCount() const { return frameCount_; }
  /// Length when played at pitch 1.
  float LengthSeconds() const;

  /// Gives a clip made without samples its samples, cut or padded with silence to
  /// FrameCount(). Once only, from one thread; a filled clip ignores it.
  void Fill(std::vector<float> samples);

 private:
  std::string name_;
  int frameCount_;
  std::vector<float> samples_;
  std::atomic<bool> filled_;
};
