/*
 * Checks a message that shows its text at full alpha, stays, fades and then hides its object. The
 * fixture's StepTo takes absolute times on the unscaled clock and steps only the difference, so
 * StepTo(1.0) followed by StepTo(1.5) advances half a second, even with the game paused. Tests
 * read alpha and the active state at points around each change of phase.
 */
#include "widgets/warning_message.h"

#include <gtest/gtest.h>

#include <cmath>

#include "harness.h"
#include "platform/widgets.h"

namespace {

// Frames of 0.05 s: the fade's own step, so each step lands on a frame.
constexpr double kStep = 0.05;

class WarningMessageTest : public ::testing::Test {
 protected:
  WarningMessageTest() {
    object = MakeWidget(h.scene(), "WarningMessage", {540, 900}, {700, 120});
    group = object->AddComponent<CanvasGroup>();
    label = object->AddComponent<Text>();
    message = object->AddComponent<WarningMessage>();
    message->warningText = label;
    message->canvasGroup = group;
    // With 2 s the message stays until 1 s, fades until 2 s and is hidden at about 3 s.
    message->duration = 2;
    object->SetActive(false);
  }
  /// Steps until `seconds` after the start of the test's frames.
  void StepTo(double seconds) { h.StepSeconds(seconds - h.engine.time().unscaledTime, kStep); }

  Harness h;
  GameObject* object;
  CanvasGroup* group;
  Text* label;
  WarningMessage* message;
};

TEST_F(WarningMessageTest, StaysHalfTheDurationThenFadesAndHides) {
  message->DisplayMessage("On Cooldown");
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(label->text, "On Cooldown");
  EXPECT_FLOAT_EQ(group->alpha, 1);

  StepTo(1.0);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  StepTo(1.5);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  StepTo(2.0);
  EXPECT_NEAR(group->alpha, 0, 1e-4f);
  // The object stays active, fully transparent, for about a second after the fade ends.
  StepTo(2.95);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_NEAR(group->alpha, 0, 1e-4f);
  StepTo(3.1);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(h.engine.routines().RunningCount(), 0);
}

TEST_F(WarningMessageTest, FadesWhileTheGameIsPaused) {
  h.engine.SetTimeScale(0);
  message->DisplayMessage("On Cooldown");
  // Time scale 0 must not hold the timer: alpha is halfway down at 1.5 s, as in a running game.
  StepTo(1.5);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  StepTo(3.1);
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(WarningMessageTest, SecondMessageReplacesTheFirstAndStartsOver) {
  message->DisplayMessage("On Cooldown");
  StepTo(0.3);
  message->DisplayMessage("Not Enough Energy");
  EXPECT_EQ(label->text, "Not Enough Energy");
  // The first timer is stopped, not left to hide the second message early.
  EXPECT_EQ(h.engine.routines().RunningCount(), 1);

  StepTo(1.3);  // the first message would be at 0.7 by now
  EXPECT_FLOAT_EQ(group->alpha, 1);
  StepTo(1.8);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  // This is 2.9 s into the second message; the first one's timer would have hidden the object by
  // now.
  StepTo(3.2);
  EXPECT_TRUE(object->activeSelf());
  StepTo(3.4);
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(WarningMessageTest, NewMessageDuringTheFadeRestoresFullAlpha) {
  message->DisplayMessage("On Cooldown");
  StepTo(1.6);
  // Makes sure that the fade has begun, as otherwise the check for full alpha below would prove
  // nothing.
  ASSERT_LT(group->alpha, 1);
  message->DisplayMessage("On Cooldown");
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(WarningMessageTest, HidingStopsTheTimer) {
  message->DisplayMessage("On Cooldown");
  StepTo(1.5);
  message->SetActive(false);
  message->SetActive(true);  // shown again by hand: no timer runs now
  StepTo(5);
  EXPECT_TRUE(object->activeSelf());
  // Hiding and showing leave alpha where the fade stopped; only a new message resets it.
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);

  message->DisplayMessage("On Cooldown");  // a fresh timer
  EXPECT_FLOAT_EQ(group->alpha, 1);
  // The new message began at 5 s, so its 3 s have run out by 8.1.
  StepTo(8.1);
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(WarningMessageTest, DisablingTheComponentStopsTheTimer) {
  message->DisplayMessage("On Cooldown");
  // Disabling only the component keeps the object shown, with nothing left to fade or hide it.
  message->SetEnabled(false);
  StepTo(4);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(WarningMessageTest, ZeroDurationHidesAtOnceWithoutBadAlpha) {
  message->duration = 0;
  message->DisplayMessage("On Cooldown");
  StepTo(0.2);
  EXPECT_FALSE(object->activeSelf());
  // A fade of zero length risks dividing zero by zero, which would leave alpha as NaN.
  EXPECT_FALSE(std::isnan(group->alpha));
}

TEST_F(WarningMessageTest, WorksWithoutTextOrGroup) {
  // Both parts are optional: the timer still runs and hides the object without them.
  message->warningText = nullptr;
  message->canvasGroup = nullptr;
  message->DisplayMessage("On Cooldown");
  StepTo(3.1);
  EXPECT_FALSE(object->activeSelf());
}

}  // namespace
