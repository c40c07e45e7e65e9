/*
 * Presses and releases a button through the harness, and in one test calls its handlers directly,
 * while subscribers append a word to a shared trace. Comparing the whole trace checks order and
 * count at once. The fixture subscribes first, so its "down" and "up" come before entries that a
 * test's own subscribers add for the same event.
 */
#include "widgets/custom_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/widgets.h"

namespace {

using Trace = std::vector<std::string>;

class CustomButtonTest : public ::testing::Test {
 protected:
  CustomButtonTest() {
    object = MakeWidget(h.scene(), "PlayButton", {540, 1500}, {300, 120});
    button = object->AddComponent<CustomButton>();
    button->onPointerDownEvent.Subscribe([this] { trace.push_back("down"); });
    button->onPointerUpEvent.Subscribe([this] { trace.push_back("up"); });
  }
  FeedbackPlayer* AddFeedback(const std::string& name) {
    GameObject* holder = h.scene().CreateObject(name, &object->transform());
    FeedbackPlayer* feedback = holder->AddComponent<FeedbackPlayer>();
    feedback->effects = {FeedbackEffect::ScalePunch(0.1f, 0.2f)};
    return feedback;
  }
  Harness h;
  GameObject* object;
  CustomButton* button;
  Trace trace;
};

TEST_F(CustomButtonTest, WithoutFeedbackStillRaisesPressThenRelease) {
  h.Press({540, 1500});
  h.Step();
  EXPECT_EQ(trace, (Trace{"down"}));
  h.Release({540, 1500});
  h.Step();
  EXPECT_EQ(trace, (Trace{"down", "up"}));
}

TEST_F(CustomButtonTest, EachFeedbackPlaysBeforeItsEvent) {
  FeedbackPlayer* downFeedback = AddFeedback("PressBounce");
  FeedbackPlayer* upFeedback = AddFeedback("ReleaseBounce");
  button->onPointerDownFeedback = downFeedback;
  button->onPointerUpFeedback = upFeedback;
  // Reading IsPlaying inside the handler shows the order: "on" is possible only if the feedback
  // was started before the event was raised.
  button->onPointerDownEvent.Subscribe([&] {
    trace.push_back(std::string("press feedback ") + (downFeedback->IsPlaying() ? "on" : "off") +
                    ", release feedback " + (upFeedback->IsPlaying() ? "on" : "off"));
  });
  button->onPointerUpEvent.Subscribe(
      [&] { trace.push_back(std::string("release feedback ") + (upFeedback->IsPlaying() ? "on" : "off")); });

  h.Press({540, 1500});
  h.Step();
  h.StepSeconds(0.5);  // the press bounce has ended
  h.Release({540, 1500});
  h.Step();
  EXPECT_EQ(trace, (Trace{"down", "press feedback on, release feedback off", "up", "release feedback on"}));
}

TEST_F(CustomButtonTest, ReleaseOffTheButtonStillReleasesIt) {
  h.Press({540, 1500});
  h.Step();
  // This point lies outside the widget, so the release must go to the button that took the press,
  // not to whatever is under the pointer.
  h.Release({100, 100});
  h.Step();
  EXPECT_EQ(trace, (Trace{"down", "up"}));
}

TEST_F(CustomButtonTest, HiddenButtonRaisesNothing) {
  button->SetEnabled(false);
  // Disabling the button deactivates its whole object, not just the component.
  EXPECT_FALSE(object->activeSelf());
  h.Tap({540, 1500});
  // Direct calls skip hit testing, so the handlers themselves have to ignore a hidden button.
  button->OnPointerDown({});
  button->OnPointerUp({});
  EXPECT_TRUE(trace.empty());

  button->SetEnabled(true);
  h.Tap({540, 1500});
  EXPECT_EQ(trace, (Trace{"down", "up"}));
}

TEST_F(CustomButtonTest, ButtonHiddenByItsPressGetsNoRelease) {
  // The button goes inactive in the middle of the tap, after "down" is recorded, so the second
  // half of the tap must raise nothing.
  button->onPointerDownEvent.Subscribe([this] { button->SetEnabled(false); });
  h.Tap({540, 1500});
  EXPECT_EQ(trace, (Trace{"down"}));
}

}  // namespace
