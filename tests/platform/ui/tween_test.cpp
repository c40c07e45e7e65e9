/*
 * Checks the easing curves first, then tweens running on a real scene. The fixture steps the
 * harness by quarter seconds, so a tween's value after a given number of steps can be worked out
 * by hand. Starting a tween sets its start value at once, later frames move it on, and the
 * returned handle tells whether it still runs or cancels it.
 */
#include "platform/ui/tween.h"

#include <gtest/gtest.h>

#include "harness.h"
#include "platform/ui/image.h"
#include "platform/ui/reference_canvas.h"
#include "platform/widgets.h"

namespace {

// An easing curve and its value at 0.5, the point where these curves can mostly be told apart.
struct EaseCase {
  Ease ease;
  float half;  // value half way
};

// The ends are fixed at 0 and 1, but the way between may leave that range: OutBack is already at
// about 1.088 half way and has to come back to 1.
TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f}, {Ease::InOutSine, 0.5f}, {Ease::OutBack, 1.0876975f},
  };
  for (const EaseCase& c : cases) {
    const int id = static_cast<int>(c.ease);
    EXPECT_NEAR(Eased(c.ease, 0), 0, 1e-6) << id;
    EXPECT_NEAR(Eased(c.ease, 1), 1, 1e-6) << id;
    EXPECT_NEAR(Eased(c.ease, 0.5f), c.half, 1e-5) << id;
  }
  // Linear and InOutSine both give 0.5 half way, so a quarter point tells them apart: (1 -
  // cos(45°)) / 2 is about 0.1464.
  EXPECT_NEAR(Eased(Ease::InOutSine, 0.25f), 0.14644661f, 1e-6);
  EXPECT_EQ(Eased(Ease::Linear, 2), 1);  // outside the range counts as its end
}

// Steps of a quarter second, so the tween times below are exact.
class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    panel = MakeWidget(h.scene(), "DamagePanel", ReferenceCanvas::kCentre, ReferenceCanvas::kSize);
    image = panel->GetComponent<Image>();
  }
  void Quarters(int count) { h.Step(count, 0.25); }
  Harness h;
  GameObject* panel;
  Image* image;
};

// Over 2 seconds, 2 quarters leave 1 - 0.5 / 2 = 0.75 and 7 quarters leave 0.125; the eighth ends
// the fade. The further steps show that the completion isn't called again.
TEST_F(TweenTest, FadeJumpsToItsStartAndReachesItsEndOnce) {
  image->color.a = 0;
  int completions = 0;
  TweenHandle fade = Tween::FadeAlpha(*image, 1, 0, 2, {.onComplete = [&] { ++completions; }});
  EXPECT_FLOAT_EQ(image->color.a, 1);
  Quarters(2);
  EXPECT_FLOAT_EQ(image->color.a, 0.75f);
  Quarters(5);
  EXPECT_FLOAT_EQ(image->color.a, 0.125f);
  EXPECT_TRUE(fade.IsRunning());
  Quarters(1);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_FALSE(fade.IsRunning());
  EXPECT_EQ(completions, 1);
  Quarters(4);
  EXPECT_EQ(completions, 1);
}

// With the time scale at 0 the fade stays at its start, while the move on real time covers half
// its second and reaches 5.
TEST_F(TweenTest, GameTimeTweensWaitWhilePausedUnlessOnRealTime) {
  TweenHandle gameTime = Tween::FadeAlpha(*image, 1, 0, 1);
  GameObject* arrow = h.scene().CreateObject("Arrow");
  Tween::MoveLocalY(*arrow, 0, 10, 1, {.unscaledTime = true, .onComplete = {}});
  h.engine.SetTimeScale(0);
  Quarters(2);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  EXPECT_FLOAT_EQ(arrow->transform().localPosition.y, 5);
  EXPECT_TRUE(gameTime.IsRunning());
}

TEST_F(TweenTest, PingPongRetracesItsCurveForEver) {
  GameObject* arrow = h.scene().CreateObject("Arrow");
  arrow->transform().localPosition = {3, 2, 1};
  bool completed = false;
  Tween::MoveLocalY(*arrow, 2, 2.7f, 0.5f,
                    {.ease = Ease::InQuad, .pingPong = true, .onComplete = [&] { completed = true; }});
  // Each leg takes two quarters. Half way along it InQuad gives 0.25, so y is 2 + 0.25 * 0.7 =
  // 2.175, and the way back passes through the same value.
  const float expected[] = {2.175f, 2.7f, 2.175f, 2.0f, 2.175f, 2.7f};
  for (float y : expected) {
    Quarters(1);
    EXPECT_NEAR(arrow->transform().localPosition.y, y, 1e-5);
  }
  // Together with the six steps above this makes 408 quarters, or 204 legs of half a second.
  Quarters(402);  // an even number of legs later: back at the start
  EXPECT_NEAR(arrow->transform().localPosition.y, 2, 1e-4);
  EXPECT_FALSE(completed);
  EXPECT_EQ(arrow->transform().localPosition.x, 3);
  EXPECT_EQ(arrow->transform().localPosition.z, 1);
}

// Cancelling after a quarter of the fade keeps 0.75: it neither jumps to the end value nor calls
// the completion.
TEST_F(TweenTest, CancelLeavesTheValueWhereItStands) {
  int completions = 0;
  TweenHandle fade = Tween::FadeAlpha(*image, 1, 0, 1, {.onComplete = [&] { ++completions; }});
  Quarters(1);
  fade.Cancel();
  Quarters(8);
  EXPECT_FLOAT_EQ(image->color.a, 0.75f);
  EXPECT_FALSE(fade.IsRunning());
  EXPECT_EQ(completions, 0);

  TweenHandle again = Tween::FadeAlpha(*image, 1, 0, 1);
  // Cancelling by object also reaches a tween that was started on the object's image.
  Tween::CancelAll(*panel);
  EXPECT_FALSE(again.IsRunning());
}

TEST_F(TweenTest, NewFadeOfTheSameImageReplacesTheRunningOne) {
  TweenHandle first = Tween::FadeAlpha(*image, 1, 0, 2);
  Quarters(4);
  TweenHandle second = Tween::FadeAlpha(*image, 1, 0, 2);
  EXPECT_FALSE(first.IsRunning());
  Quarters(2);
  EXPECT_FLOAT_EQ(image->color.a, 0.75f);

  // A move on the same object is a different value and runs alongside.
  Tween::MoveLocalY(*panel, 0, 1, 1);
  EXPECT_TRUE(second.IsRunning());
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
  TweenHandle next;
  // The completion assigns to next, so next is declared first and outlives the tween that refers
  // to it.
  Tween::FadeAlpha(*image, 0, 1, 0.5f, {.onComplete = [&] { next = Tween::FadeAlpha(*image, 1, 0, 0.5f); }});
  Quarters(2);
  // The follow-up fade has set its start value but not moved yet: it takes its first step in the
  // next frame, otherwise alpha would be 0.5 here.
  EXPECT_FLOAT_EQ(image->color.a, 1);
  EXPECT_TRUE(next.IsRunning());
  Quarters(1);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
}

// Hiding the parent is enough to pause the child's fade. Half a second passes without effect, and
// after showing the panel again one quarter brings alpha to 0.75, so the hidden time isn't caught
// up.
TEST_F(TweenTest, TweenEndsWithItsImageAndPausesWithItsObject) {
  GameObject* child = MakeWidget(h.scene(), "Flash", {}, {}, panel);
  Image* flash = child->GetComponent<Image>();
  TweenHandle fade = Tween::FadeAlpha(*flash, 1, 0, 1);
  panel->SetActive(false);
  Quarters(2);
  EXPECT_FLOAT_EQ(flash->color.a, 1);
  panel->SetActive(true);
  Quarters(1);
  EXPECT_FLOAT_EQ(flash->color.a, 0.75f);

  h.scene().Destroy(flash);
  Quarters(2);  // removed at the end of the first frame
  EXPECT_FALSE(fade.IsRunning());

  // A zero-length fade lands at once.
  Tween::FadeAlpha(*image, 1, 0.3f, 0);
  EXPECT_FLOAT_EQ(image->color.a, 0.3f);
}

}  // namespace
