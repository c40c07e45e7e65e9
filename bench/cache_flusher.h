#pragma once
// CacheFlusher: writes over a buffer larger than the caches, for benchmarks of what a frame
// costs after the window slept between frames and other work took the caches.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

class CacheFlusher {
 public:
  /// Touches every cache line of the buffer once, with the benchmark's clock stopped.
  void FlushUntimed(benchmark::State& state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < buffer_.size(); i += kLine) ++buffer_[i];
    state.ResumeTiming();
  }

 private:
  static constexpr std::size_t kLine = 64;
  std::vector<unsigned char> buffer_ = std::vector<unsigned char>(64u << 20);
};
