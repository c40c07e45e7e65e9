/*
 * Checks that the merge view passes on button presses, warnings and energy to the right parts and
 * events. The fixture wires the view, its info panel, the warning and the bounce feedback in one
 * build scope and leaves the showing to each test. Button presses come back through the view's
 * events into two counters, with the recycle press travelling through the info panel first.
 * Labels, warning and feedback are read directly after a call on the view.
 */
#include "ui/merge_view.h"

#include <gtest/gtest.h>

#include "harness.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/reference_canvas.h"
#include "platform/widgets.h"
#include "ui/view_controller.h"

namespace {

// The merge view with its info panel, warning, energy labels and main-menu button, made
// and initialised by a controller as the scene does.
class MergeViewTest : public ::testing::Test {
 protected:
  MergeViewTest() {
    Scene::BuildScope build(h.scene());
    GameObject* root = MakeWidget(h.scene(), "MergeView", ReferenceCanvas::kCentre, ReferenceCanvas::kSize);
    view = root->AddComponent<MergeView>();

    // Offsets from the canvas centre; this button is later touched at 100, 100. The recycle button
    // adds its own 400 to the panel's 0, 800 and is touched at 940, 1760.
    GameObject* menu = MakeWidget(h.scene(), "MainMenuButton", {-440, -860}, {160, 120}, root);
    view->mainMenuButton = menu->AddComponent<CustomButton>();

    GameObject* info = MakeWidget(h.scene(), "InfoPanel", {0, 800}, {1000, 200}, root);
    GameObject* recycle = MakeWidget(h.scene(), "RecycleButton", {400, 0}, {160, 160}, info);
    InfoPanel* panel = info->AddComponent<InfoPanel>();
    // The panel gets its button but no labels, so SetRecycleEnabled has to work without an amount
    // label.
    panel->recycleButton = recycle->AddComponent<CustomButton>();
    view->infoPanel = panel;

    GameObject* warningObject = MakeWidget(h.scene(), "WarningMessage", {0, 0}, {800, 200}, root);
    warning = warningObject->AddComponent<WarningMessage>();
    warning->warningText = MakeWidget(h.scene(), "Text", {0, 0}, {700, 150}, warningObject)->AddComponent<Text>();
    warning->canvasGroup = warningObject->AddComponent<CanvasGroup>();
    warning->duration = 2;
    view->warningMessage = warning;

    view->energyAmountTxt = MakeWidget(h.scene(), "Amount", {0, -860}, {200, 80}, root)->AddComponent<Text>();
    view->energyTimerTxt = MakeWidget(h.scene(), "Timer", {200, -860}, {200, 80}, root)->AddComponent<Text>();
    bounce = root->AddComponent<FeedbackPlayer>();
    bounce->effects = {FeedbackEffect::ScalePunch(0.2f, 0.3f)};
    view->energyBounceFeedback = bounce;

    view->MainMenuButtonEvent.Subscribe([this] { ++mainMenuPresses; });
    view->RecycleEvent.Subscribe([this] { ++recycles; });
    controller = h.scene().CreateObject("Views")->AddComponent<ViewController>(Ref<View>(view),
                                                                              std::vector<Ref<View>>{view});
  }

  Harness h;
  MergeView* view;
  WarningMessage* warning;
  FeedbackPlayer* bounce;
  ViewController* controller;
  int mainMenuPresses = 0;
  int recycles = 0;
};

TEST_F(MergeViewTest, ShowingTheViewClearsAWarningLeftOnIt) {
  // Activated by hand, because the controller has not shown the view yet.
  view->gameObject().SetActive(true);
  view->DisplayWarningMessage("On Cooldown");
  // Makes sure there really is a warning to clear; otherwise the check after the showing would
  // prove nothing.
  ASSERT_TRUE(warning->gameObject().activeSelf());
  view->Hide();
  controller->ShowStartingView();
  EXPECT_TRUE(view->gameObject().activeInHierarchy());
  // Reads the warning's own flag: with the view active again, a flag left on would bring the old
  // message back.
  EXPECT_FALSE(warning->gameObject().activeSelf());

  view->DisplayWarningMessage("Not Enough Energy");
  EXPECT_TRUE(warning->gameObject().activeInHierarchy());
  EXPECT_EQ(warning->warningText->text, "Not Enough Energy");
}

TEST_F(MergeViewTest, TheMainMenuButtonActsOnItsPressAndRecycleOnTheRelease) {
  controller->ShowStartingView();
  h.Step();
  h.Press({100, 100});  // the main-menu button
  h.Step();
  EXPECT_EQ(mainMenuPresses, 1);
  h.Release({100, 100});
  h.Step();
  // The release must not count as a second press.
  EXPECT_EQ(mainMenuPresses, 1);

  // Makes the recycle button available without selecting an item.
  view->infoPanel->SetRecycleEnabled(true, 2);
  h.Press({940, 1760});  // the recycle button
  h.Step();
  EXPECT_EQ(recycles, 0);
  h.Release({940, 1760});
  h.Step();
  EXPECT_EQ(recycles, 1);
}

TEST_F(MergeViewTest, EnergyLabelsAndBounce) {
  controller->ShowStartingView();
  // The label must read 42 at once, although a duration of 0.2 is passed along.
  view->UpdateEnergy(42, 0.2f);
  view->UpdateTimer("01:59");
  EXPECT_EQ(view->energyAmountTxt->text, "42");
  EXPECT_EQ(view->energyTimerTxt->text, "01:59");

  EXPECT_FALSE(bounce->IsPlaying());
  view->BounceEnergy();
  EXPECT_TRUE(bounce->IsPlaying());
  // With the reference emptied, the call passes if it simply returns; there is nothing left to
  // check.
  view->energyBounceFeedback.Reset();
  view->BounceEnergy();  // optional: nothing to play
}

}  // namespace
