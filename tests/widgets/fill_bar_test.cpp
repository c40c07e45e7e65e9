/*
 * Checks a bar with two fills: the front jumps to a new amount at once, while the back pauses,
 * then drains down to it as a tint moves between two colours. The tests step simulated time past
 * chosen points of that pause and move, and read the images directly. They also cover interruption
 * by a second hit or a direct fill, a stopped clock, missing parts and number labels.
 */
#include "widgets/fill_bar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "harness.h"
#include "platform/widgets.h"

namespace {

// Green runs from 0 to 1 between the two colours, so a test can read the tint's progress straight
// from that channel.
constexpr Color kStart{1, 0, 0, 1};
constexpr Color kEnd{1, 1, 1, 0.5f};

// A health bar as the battle's bar template has it: back fill under front fill, tinted frame.
class FillBarTest : public ::testing::Test {
 protected:
  FillBarTest() {
    GameObject* root = MakeWidget(h.scene(), "HealthBar", {0, 0}, {200, 30});
    tint = root->GetComponent<Image>();
    back = MakeWidget(h.scene(), "Back", {0, 0}, {200, 30}, root)->GetComponent<Image>();
    front = MakeWidget(h.scene(), "Front", {0, 0}, {200, 30}, root)->GetComponent<Image>();
    bar = root->AddComponent<FillBar>();
    bar->fillBar = front;
    bar->fillBarBack = back;
    bar->BarBack = tint;
    bar->delayTime = 0.5f;
    // A full drain takes 0.3 s of pause plus 0.5 s of move, so it ends 0.8 s after the hit.
    bar->delayFreezeTime = 0.3f;
    bar->barBackStartColor = kStart;
    bar->barBackEndColor = kEnd;
  }
  Harness h;
  Image* tint;
  Image* back;
  Image* front;
  FillBar* bar;
};

TEST_F(FillBarTest, BackFillWaitsThenDrainsToTheNewAmount) {
  bar->SetFillAmountDelayed(0.4f);
  EXPECT_FLOAT_EQ(front->fillAmount(), 0.4f);
  EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0.4f);
  EXPECT_FLOAT_EQ(back->fillAmount(), 1);
  EXPECT_EQ(tint->color, kStart);

  h.StepSeconds(0.25);  // still in the pause
  EXPECT_FLOAT_EQ(back->fillAmount(), 1);
  EXPECT_EQ(tint->color, kStart);

  // Halfway through the move the squared curve has covered only a quarter of the way.
  h.StepSeconds(0.3);
  // At 0.55 s the move is 0.25 s into its 0.5 s: 0.5 squared is 0.25, and 0.25 of the 0.6 drop
  // leaves 0.85. The tolerance absorbs whole-frame stepping.
  EXPECT_NEAR(back->fillAmount(), 1 - 0.25f * 0.6f, 0.04f);
  EXPECT_GT(tint->color.g, 0.1f);
  EXPECT_LT(tint->color.g, 0.5f);

  h.StepSeconds(0.3);  // pause + move + a last step are over
  EXPECT_FLOAT_EQ(back->fillAmount(), 0.4f);
  EXPECT_EQ(tint->color, kEnd);
  EXPECT_FLOAT_EQ(front->fillAmount(), 0.4f);
}

TEST_F(FillBarTest, BackFillNeverMovesAwayFromTheTarget) {
  bar->SetFillAmountDelayed(0.4f);
  float last = back->fillAmount();
  for (int frame = 0; frame < 60; ++frame) {
    h.Step();
    // Each frame may only lower the back fill, and the next check stops it from overshooting the
    // target.
    EXPECT_LE(back->fillAmount(), last);
    EXPECT_GE(back->fillAmount(), 0.4f);
    last = back->fillAmount();
  }
  EXPECT_FLOAT_EQ(last, 0.4f);
}

TEST_F(FillBarTest, PausedGameHoldsTheBackFill) {
  bar->SetFillAmountDelayed(0.4f);
  // Neither the pause nor the move may advance at time scale 0; the 0.9 s stepped afterwards has
  // to cover the full 0.8 s.
  h.engine.SetTimeScale(0);
  h.StepSeconds(2);
  EXPECT_FLOAT_EQ(back->fillAmount(), 1);
  h.engine.SetTimeScale(1);
  h.StepSeconds(0.9);
  EXPECT_FLOAT_EQ(back->fillAmount(), 0.4f);
}

TEST_F(FillBarTest, DirectFillDuringThePauseCancelsTheDrain) {
  bar->SetFillAmountDelayed(0.4f);
  h.StepSeconds(0.1);
  bar->SetFillAmount(0.7f);
  EXPECT_FLOAT_EQ(front->fillAmount(), 0.7f);
  EXPECT_FLOAT_EQ(back->fillAmount(), 0.7f);
  // Long enough for the cancelled drain to have finished, which would have pulled the back fill to
  // 0.4.
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(back->fillAmount(), 0.7f);
  EXPECT_EQ(tint->color, kStart);  // where the cancelled drain left it
}

TEST_F(FillBarTest, QuickSecondHitRestartsThePauseFromWhereTheBackFillStands) {
  bar->SetFillAmountDelayed(0.4f);
  h.StepSeconds(0.6);  // the drain is under way
  // About 0.3 s into the move the curve stands at 0.6 squared, 0.36, so the back fill is near
  // 0.78.
  const float reached = back->fillAmount();
  ASSERT_LT(reached, 1);
  ASSERT_GT(reached, 0.4f);

  bar->SetFillAmountDelayed(0.2f);
  EXPECT_FLOAT_EQ(front->fillAmount(), 0.2f);
  EXPECT_EQ(tint->color, kStart);
  h.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(back->fillAmount(), reached);
  // The second hit replaces the running drain; two at once would both write the back fill.
  EXPECT_EQ(h.engine.routines().RunningCount(), 1);
  h.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(back->fillAmount(), 0.2f);
}

TEST_F(FillBarTest, ZeroDrainTimeJumpsAfterThePause) {
  bar->delayTime = 0;
  bar->SetFillAmountDelayed(0.4f);
  h.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(back->fillAmount(), 0.4f);
  EXPECT_EQ(tint->color, kEnd);
}

TEST_F(FillBarTest, WithoutFrontFillNothingChanges) {
  // Without a front image both setters leave the back fill and tint alone, and the getter reports
  // 0.
  bar->fillBar = nullptr;
  bar->SetFillAmount(0.5f);
  bar->SetFillAmountDelayed(0.5f);
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(back->fillAmount(), 1);
  EXPECT_EQ(tint->color, Color::White());
  EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0);
}

TEST_F(FillBarTest, LabelsShowWholeNumbers) {
  auto* hp = MakeWidget(h.scene(), "HP", {0, 0}, {80, 30})->AddComponent<Text>();
  auto* bullets = MakeWidget(h.scene(), "Bullets", {0, 0}, {80, 30})->AddComponent<Text>();
  bar->SetCharHP(99.6f);  // no labels yet: skipped
  bar->charHPText = hp;
  bar->charRemainingBulletsText = bullets;
  // Health is rounded to the nearest whole number: 99.6 shows 100, and 0.4 shows 0 although some
  // health is left.
  bar->SetCharHP(99.6f);
  bar->SetBlasterBulletsText(12);
  EXPECT_EQ(hp->text, "100");
  EXPECT_EQ(bullets->text, "12");
  bar->SetCharHP(0.4f);
  EXPECT_EQ(hp->text, "0");
}

}  // namespace
