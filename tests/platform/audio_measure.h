#pragma once
// Listen-free measurements of rendered sound, shared by the audio tests.

#include <algorithm>
#include <cmath>
#include <span>

inline float Peak(std::span<const float> samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

inline double Mean(std::span<const float> samples) {
  double sum = 0;
  for (float s : samples) sum += s;
  return samples.empty() ? 0 : sum / static_cast<double>(samples.size());
}

/// Sign changes: twice the frequency of a plain tone per second of it.
inline int ZeroCrossings(std::span<const float> samples) {
  int crossings = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  return crossings;
}

/// The largest jump between neighbouring samples: a click shows up as a big one.
inline float LargestStep(std::span<const float> samples) {
  float step = 0;
  for (size_t i = 1; i < samples.size(); ++i) step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
  return step;
}
