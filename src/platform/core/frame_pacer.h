#pragma once
// FramePacer: when the next frame of a windowed run may start, for the engine's target
// frame rate but never faster than the display shows frames, so the loop sleeps between
// frames instead of spinning. Frames keep to a
// steady beat of 1/rate; a frame that ran a little late is followed at once (the
// average rate holds), one that fell more than a beat behind starts the beat afresh
// instead of rushing the frames after it.

#include <algorithm>
#include <chrono>
#include <optional>

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// The rate to pace at: `target`, capped at the display's refresh rate where that is
  /// known (above 0).
  static int PacedRate(int target, int displayRate) { return displayRate > 0 ? std::min(target, displayRate) : target; }

  /// When the next frame may begin, asked at `now` once its predecessor is done; the
  /// first call answers `now`. A rate of 0 or less counts as 1.
  Clock::time_point NextFrameStart(Clock::time_point now, int framesPerSecond);

 private:
  std::optional<Clock::time_point> next_;
};
