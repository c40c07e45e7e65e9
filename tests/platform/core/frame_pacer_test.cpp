/*
 * Drives FramePacer with made-up times instead of a real clock, so the tests need no waiting and
 * give the same result on a slow machine. Each call passes the current time and the wanted rate
 * and gets the start of the next frame, measured from the one before it, so the order of calls
 * matters.
 */
#include "platform/core/frame_pacer.h"

#include <gtest/gtest.h>

namespace {
using std::chrono::milliseconds;
using Clock = FramePacer::Clock;

TEST(FramePacerTest, KeepsABeatOfOneOverTheRate) {
  FramePacer pacer;
  const Clock::time_point start{};
  const auto beat = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 50));
  EXPECT_EQ(pacer.NextFrameStart(start, 50), start) << "the first frame starts at once";
  EXPECT_EQ(pacer.NextFrameStart(start + milliseconds(5), 50), start + beat);
  // A frame that overran by less than a beat is followed at once, so the rate holds on average.
  EXPECT_EQ(pacer.NextFrameStart(start + beat + milliseconds(25), 50), start + 2 * beat);
  EXPECT_EQ(pacer.NextFrameStart(start + beat + milliseconds(30), 50), start + 3 * beat);
}

TEST(FramePacerTest, AFrameFarBehindStartsTheBeatAfreshRatherThanRushing) {
  FramePacer pacer;
  const Clock::time_point start{};
  pacer.NextFrameStart(start, 60);
  const Clock::time_point late = start + milliseconds(500);
  // Counting on from the old beat would owe some 30 frames of 16.7 ms.
  EXPECT_EQ(pacer.NextFrameStart(late, 60), late);
  EXPECT_GT(pacer.NextFrameStart(late + milliseconds(1), 60), late + milliseconds(16));
}

TEST(FramePacerTest, FollowsARateChangeAndTreatsNoRateAsOne) {
  FramePacer pacer;
  const Clock::time_point start{};
  pacer.NextFrameStart(start, 60);
  EXPECT_EQ(pacer.NextFrameStart(start, 10), start + milliseconds(100));
  // A rate of 0 counts as 1 a second: 100 + 1000 = 1100 ms.
  EXPECT_EQ(pacer.NextFrameStart(start + milliseconds(100), 0), start + milliseconds(1100));
}

}  // namespace

TEST(FramePacerTest, PacesNoFasterThanTheDisplayShows) {
  struct Case {
    int target, display, paced;
  };
  // The lower rate wins, but a display rate of 0 or below is ignored and the target stands.
  for (const Case& c : {Case{60, 60, 60}, Case{60, 30, 30}, Case{60, 144, 60}, Case{60, 0, 60}, Case{120, -1, 120}})
    EXPECT_EQ(FramePacer::PacedRate(c.target, c.display), c.paced) << c.target << " on a " << c.display << " Hz display";
}
