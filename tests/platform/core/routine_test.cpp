/*
 * Checks how coroutine routines started by a component advance with game time, real time, frames
 * and fixed steps, and what ends them. StartRoutine runs a routine up to its first wait, and the
 * engine resumes it during later frames. The routines push numbers into Runner::steps, and the
 * tests step the harness and compare that list, so both the order and the amount of progress are
 * checked. Invoke callbacks are covered at the end because they share the clock but not the
 * lifetime of routines.
 */
#include <gtest/gtest.h>

#include <vector>

#include "harness.h"

namespace {

// Runs the routines the tests give it and keeps a record of their progress.
struct Runner : Component {
  std::vector<int> steps;

  // Has no end of its own, like the other tick routines; it runs until something stops it.
  Routine GameTimeTicks() {
    for (int i = 1;; ++i) {
      co_await WaitSeconds(1);
      steps.push_back(i);
    }
  }
  Routine RealTimeTicks() {
    for (int i = 1;; ++i) {
      co_await WaitRealtime(1);
      steps.push_back(i);
    }
  }
  Routine FrameTicks() {
    for (int i = 1;; ++i) {
      co_await NextFrame();
      steps.push_back(i);
    }
  }
  Routine FixedTicks() {
    for (int i = 1;; ++i) {
      co_await NextFixedStep();
      steps.push_back(i);
    }
  }
  Routine ShortRealWait() {
    co_await WaitRealtime(0.05);
    steps.push_back(1);
  }
  Routine Inner() {
    steps.push_back(10);
    co_await NextFrame();
    steps.push_back(11);
  }
  // Awaiting Inner runs it at once up to its own wait, and Outer goes on when Inner has finished.
  Routine Outer() {
    steps.push_back(1);
    co_await Inner();
    steps.push_back(2);
  }
  // Takes a pointer because the handle does not exist until StartRoutine returns, by which time
  // the body has already run to its first wait. The handle must be filled in, and still alive,
  // when the next frame reads it.
  Routine StopsItself(RoutineHandle* self) {
    steps.push_back(1);
    co_await NextFrame();
    StopRoutine(*self);
    steps.push_back(2);  // runs to the next wait, then ends
    co_await NextFrame();
    steps.push_back(3);
  }
  Routine Throws() {
    // Waits first so that the exception arises when the engine resumes the routine, not inside
    // StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("broken");
  }
};

struct RoutineTest : ::testing::Test {
  // Must stay above runner, whose initialiser uses its scene.
  Harness h;
  Runner* runner = h.scene().CreateObject("Runner")->AddComponent<Runner>();
};

// The extra 0.05 s keeps the checks clear of the tick itself. Real time reaches 4.05 s while the
// scale is zero, giving four ticks. Game time stands at 1.05 s meanwhile and reaches its second
// tick only after another second at scale 1.
TEST_F(RoutineTest, GameTimeStandsStillAtTimeScaleZeroButRealTimeGoesOn) {
  runner->StartRoutine(runner->GameTimeTicks());
  auto* real = h.scene().CreateObject("Real")->AddComponent<Runner>();
  real->StartRoutine(real->RealTimeTicks());
  h.StepSeconds(1.05);
  EXPECT_EQ(runner->steps, (std::vector<int>{1}));
  EXPECT_EQ(real->steps, (std::vector<int>{1}));
  h.engine.SetTimeScale(0);
  h.StepSeconds(3);
  EXPECT_EQ(runner->steps, (std::vector<int>{1}));
  EXPECT_EQ(real->steps, (std::vector<int>{1, 2, 3, 4}));
  h.engine.SetTimeScale(1);
  h.StepSeconds(1);
  EXPECT_EQ(runner->steps, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, NextFrameNeverResumesInTheFrameItWasStarted) {
  runner->StartRoutine(runner->FrameTicks());
  EXPECT_TRUE(runner->steps.empty());
  h.Step();
  EXPECT_EQ(runner->steps, (std::vector<int>{1}));
  h.Step(2);
  EXPECT_EQ(runner->steps, (std::vector<int>{1, 2, 3}));
}

// Starts its routines from Update, as game components do, and notes the frame each step ran in.
struct StartsInUpdate : Component {
  Engine* engine = nullptr;
  std::vector<std::pair<const char*, int>> resumed;  // routine, frame it resumed in
  // Negative until the routines have been started, which keeps later Updates from starting them
  // again.
  int startedInFrame = -1;

  Routine AfterNextFrame() {
    co_await NextFrame();
    resumed.emplace_back("next frame", engine->time().frameCount);
  }
  // A wait of no time must still give up the rest of the frame, just like NextFrame.
  Routine AfterNoTime() {
    co_await WaitSeconds(0);
    resumed.emplace_back("zero game seconds", engine->time().frameCount);
  }
  Routine AfterNoRealTime() {
    co_await WaitRealtime(0);
    resumed.emplace_back("zero real seconds", engine->time().frameCount);
  }
  void Update() override {
    if (startedInFrame >= 0) return;
    startedInFrame = engine->time().frameCount;
    StartRoutine(AfterNextFrame());
    StartRoutine(AfterNoTime());
    StartRoutine(AfterNoRealTime());
  }
};

// Routines started in the middle of a frame must not be picked up again by that same frame. All
// three kinds of wait resume exactly one frame later.
TEST_F(RoutineTest, ARoutineStartedInUpdateResumesInALaterFrame) {
  auto* starter = h.scene().CreateObject("Starter")->AddComponent<StartsInUpdate>();
  starter->engine = &h.engine;
  h.Step();
  ASSERT_GE(starter->startedInFrame, 0);
  EXPECT_TRUE(starter->resumed.empty()) << "resumed in the frame that started it";
  h.Step();
  ASSERT_EQ(starter->resumed.size(), 3u);
  for (const auto& [routine, frame] : starter->resumed) EXPECT_EQ(frame, starter->startedInFrame + 1) << routine;
}

// Three frames of 1/60 s add up to 0.05 s only on paper. The wait has to forgive the rounding
// error, or it would take a fourth frame.
TEST_F(RoutineTest, AWaitOfThreeFramesEndsOnTheThirdFrame) {
  runner->StartRoutine(runner->ShortRealWait());
  h.Step(2);
  EXPECT_TRUE(runner->steps.empty());
  h.Step();  // three sixtieths fall a rounding error short of 0.05 s
  EXPECT_EQ(runner->steps, (std::vector<int>{1}));
}

TEST_F(RoutineTest, FixedStepWaitsFollowScaledFixedSteps) {
  runner->StartRoutine(runner->FixedTicks());
  // 0.05 s holds two whole steps and leaves 0.01 s over. At time scale zero no fixed step comes
  // due, so the routine stays where it is.
  h.Step(1, 0.05);  // two fixed steps of 0.02, one resume each
  EXPECT_EQ(runner->steps, (std::vector<int>{1, 2}));
  h.engine.SetTimeScale(0);
  h.Step(5, 0.05);
  EXPECT_EQ(runner->steps.size(), 2u);
}

// Deactivation ends a routine for good, and activating the object again does not bring it back.
// Destroying the object must also remove its routine from the engine's count.
TEST_F(RoutineTest, RoutinesEndWhenTheObjectGoesInactiveOrIsDestroyed) {
  runner->StartRoutine(runner->FrameTicks());
  h.Step();
  runner->gameObject().SetActive(false);
  runner->gameObject().SetActive(true);
  h.Step(3);
  EXPECT_EQ(runner->steps, (std::vector<int>{1})) << "a routine survived deactivation";

  runner->StartRoutine(runner->FrameTicks());
  h.scene().Destroy(&runner->gameObject());
  h.Step();
  EXPECT_EQ(h.engine.routines().RunningCount(), 0);
}

// Unlike deactivating the object, clearing the component's flag leaves its routines running.
TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
  runner->StartRoutine(runner->FrameTicks());
  runner->SetEnabled(false);
  h.Step(2);
  EXPECT_EQ(runner->steps, (std::vector<int>{1, 2}));
}

// A stop by handle counts at once, without waiting for a frame, and leaves the component's other
// routine alone.
TEST_F(RoutineTest, StopByHandleAndStopAll) {
  RoutineHandle a = runner->StartRoutine(runner->FrameTicks());
  runner->StartRoutine(runner->GameTimeTicks());
  EXPECT_TRUE(h.engine.routines().IsRunning(a));
  runner->StopRoutine(a);
  EXPECT_FALSE(h.engine.routines().IsRunning(a));
  EXPECT_EQ(h.engine.routines().RunningCount(), 1);
  runner->StopAllRoutines();
  h.StepSeconds(2);
  EXPECT_TRUE(runner->steps.empty());
}

// No frame is lost on the way in or out: 1 and 10 come with the start, and 11 and 2 come in the
// same later frame.
TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
  runner->StartRoutine(runner->Outer());
  EXPECT_EQ(runner->steps, (std::vector<int>{1, 10}));
  h.Step();
  EXPECT_EQ(runner->steps, (std::vector<int>{1, 10, 11, 2}));
  EXPECT_EQ(h.engine.routines().RunningCount(), 0);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  RoutineHandle handle;
  handle = runner->StartRoutine(runner->StopsItself(&handle));
  h.Step(3);
  EXPECT_EQ(runner->steps, (std::vector<int>{1, 2}));
}

// The failing routine was started first, so the one behind it must still be resumed in the very
// frame of the error.
TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutine) {
  LogCapture log;
  runner->StartRoutine(runner->Throws());
  runner->StartRoutine(runner->FrameTicks());
  h.Step(2);
  EXPECT_TRUE(log.HasWarning("Routine stopped by an error: broken"));
  EXPECT_EQ(runner->steps, (std::vector<int>{1, 2}));
}

// The repeating call stores negative times, which tells its entries from those of the single call.
// In 2.5 s the single call comes at 0.5 and the repeating one at 1 and 2. The tolerance of 0.02 s
// is a little more than one frame of 1/60 s, since a call can only come with a frame.
TEST_F(RoutineTest, InvokeRunsOnGameTimeAndSurvivesStopAllRoutines) {
  std::vector<double> at;
  runner->Invoke([&] { at.push_back(h.engine.time().time); }, 0.5);
  runner->InvokeRepeating([&] { at.push_back(-h.engine.time().time); }, 1, 1);
  runner->StopAllRoutines();
  h.StepSeconds(2.5);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 0.5, 0.02);
  EXPECT_NEAR(at[1], -1.0, 0.02);
  EXPECT_NEAR(at[2], -2.0, 0.02);
  // Needed to end the repeating call, which StopAllRoutines left alone.
  runner->CancelInvoke();
  h.StepSeconds(2);
  EXPECT_EQ(at.size(), 3u);
}

}  // namespace
