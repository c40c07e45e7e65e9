/*
 * Moves the stored start on by one beat per call, or resets it to `now` when unset or over a beat
 * behind.
 */
#include "platform/core/frame_pacer.h"

#include <algorithm>

FramePacer::Clock::time_point FramePacer::NextFrameStart(Clock::time_point now, int framesPerSecond) {
  const auto beat =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(framesPerSecond, 1)));
  if (next_) *next_ += beat;
  if (!next_ || *next_ + beat < now) next_ = now;
  return *next_;
}
