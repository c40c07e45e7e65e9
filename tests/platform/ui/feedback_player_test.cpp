/*
 * Plays feedback effects on one object and samples the scale and offset that FeedbackPlayer
 * reports as time passes. The tests fill effects, call Play, advance the Harness in quarter-second
 * frames and compare the values with the effect's curve. They also cover Reset, replay, looping, a
 * paused game and hiding the object, after which the values must be back at rest.
 */
#include "platform/ui/feedback_player.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace {

class FeedbackPlayerTest : public ::testing::Test {
 protected:
  FeedbackPlayerTest() {
    object = h.scene().CreateObject("Item");
    player = object->AddComponent<FeedbackPlayer>();
  }
  // Rounds to whole frames of 0.25 s: 0.75 gives 3 frames, but 0.3 gives only 1, so pass multiples
  // of 0.25.
  void StepSeconds(double seconds) { h.Step(static_cast<int>(seconds / 0.25 + 0.5), 0.25); }
  Harness h;
  GameObject* object;
  FeedbackPlayer* player;
};

TEST_F(FeedbackPlayerTest, ScalePunchPeaksHalfWayAndReturnsToNormal) {
  player->effects = {FeedbackEffect::ScalePunch(0.2f, 1.0f)};
  EXPECT_FLOAT_EQ(player->ScaleMultiplier(), 1);
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  StepSeconds(0.5);
  // Half way through, the scale is 1 plus the full punch of 0.2.
  EXPECT_NEAR(player->ScaleMultiplier(), 1.2f, 1e-5);
  StepSeconds(0.25);
  EXPECT_GT(player->ScaleMultiplier(), 1);
  EXPECT_LT(player->ScaleMultiplier(), 1.2f);
  StepSeconds(0.25);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->ScaleMultiplier(), 1);
}

TEST_F(FeedbackPlayerTest, ResetStopsAndRestoresAndPlayStartsOver) {
  player->effects = {FeedbackEffect::ScalePunch(0.2f, 1.0f), FeedbackEffect::Shake(10, 2, 1.0f)};
  player->Play();
  StepSeconds(0.25);
  EXPECT_NE(player->ScaleMultiplier(), 1);
  EXPECT_NE(player->PositionOffset(), Vec2{});
  player->Reset();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->ScaleMultiplier(), 1);
  EXPECT_EQ(player->PositionOffset(), Vec2{});

  player->Play();
  StepSeconds(0.75);
  player->Play();  // a replay restarts the sequence
  StepSeconds(0.5);
  // Half a second after the replay is the peak again; without the restart, 1.25 s would have
  // passed and the one-second punch would be over.
  EXPECT_NEAR(player->ScaleMultiplier(), 1.2f, 1e-5);
}

TEST_F(FeedbackPlayerTest, ShakeSwingsAlongItsDirectionAndDiesDown) {
  player->effects = {FeedbackEffect::Shake(10, 1, 1.0f, {0, 1})};
  player->Play();
  StepSeconds(0.25);  // a quarter swing at 3/4 strength
  EXPECT_NEAR(player->PositionOffset().x, 0, 1e-5);
  // 10 units times 3/4 is 7.5, all of it in y because the direction is {0, 1}.
  EXPECT_NEAR(player->PositionOffset().y, 7.5f, 1e-4);
  StepSeconds(0.75);
  EXPECT_EQ(player->PositionOffset(), Vec2{});
}

TEST_F(FeedbackPlayerTest, RunsOnRealTimeWhileTheGameIsPaused) {
  player->effects = {FeedbackEffect::ScalePunch(0.2f, 1.0f)};
  // With game time stopped, only real time can move the effect on.
  h.engine.SetTimeScale(0);
  player->Play();
  StepSeconds(0.5);
  EXPECT_NEAR(player->ScaleMultiplier(), 1.2f, 1e-5);
  StepSeconds(0.5);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(FeedbackPlayerTest, LoopingPlayerRunsWhileItsObjectIsShown) {
  object->SetActive(false);
  player->effects = {FeedbackEffect::ScalePunch(0.1f, 0.5f)};
  player->loop = true;
  player->playOnEnable = true;
  player->Play();  // hidden: nothing happens
  EXPECT_FALSE(player->IsPlaying());

  // Becoming active starts it through playOnEnable; the Play call made while hidden is not what
  // does it.
  object->SetActive(true);
  EXPECT_TRUE(player->IsPlaying());
  StepSeconds(1.25);  // two and a half rounds
  EXPECT_TRUE(player->IsPlaying());
  // 1.25 s over rounds of 0.5 s ends half way through the third, at the peak of 1 + 0.1.
  EXPECT_NEAR(player->ScaleMultiplier(), 1.1f, 1e-5);

  object->SetActive(false);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->ScaleMultiplier(), 1);
}

TEST_F(FeedbackPlayerTest, HapticPulsesAreCountedPerPlay) {
  player->effects = {FeedbackEffect::HapticPulse(0.1f)};
  player->Play();
  player->Play();
  EXPECT_EQ(player->HapticPulseCount(), 2);
  EXPECT_TRUE(player->IsPlaying());
  // One frame of 0.25 s outlasts the 0.1 s pulse.
  StepSeconds(0.25);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(FeedbackPlayerTest, EmptySequenceNeverPlays) {
  player->Play();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->ScaleMultiplier(), 1);
}

}  // namespace
