/*
 * Checks the screens that end a level: the success screen's claim button and reward list, and the
 * fail screen's text and skip button. OutcomeScene is shared by both and builds a screen, an
 * unattached button and a controller. A test assigns the button to the field its screen uses,
 * calls Initialize so that the screen listens to it, and then shows the screen and touches it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/core/log.h"
#include "platform/ui/reference_canvas.h"
#include "platform/widgets.h"
#include "ui/fail_screen.h"
#include "ui/reward_box.h"
#include "ui/success_screen.h"
#include "ui/view_controller.h"

namespace {

constexpr Vec2 kButtonAt{540, 1500};

// One outcome screen with its button, initialised by a controller and shown.
template <class Screen>
struct OutcomeScene {
  // The button is not assigned here, since the field is claimButton in one screen and skipButton
  // in the other.
  OutcomeScene() {
    Scene& scene = h.scene();
    Scene::BuildScope build(scene);
    GameObject* root = MakeWidget(scene, "Screen", ReferenceCanvas::kCentre, ReferenceCanvas::kSize);
    root->GetComponent<Image>()->raycastTarget = false;
    screen = root->AddComponent<Screen>();
    button = MakeWidget(scene, "Button", kButtonAt - ReferenceCanvas::kCentre, {400, 160}, root)
                 ->AddComponent<CustomButton>();
    controller = scene.CreateObject("Views")->AddComponent<ViewController>(Ref<View>(screen),
                                                                          std::vector<Ref<View>>{screen});
  }
  Harness h;
  Screen* screen = nullptr;
  CustomButton* button = nullptr;
  ViewController* controller = nullptr;
};

TEST(SuccessScreenTest, ClaimIsRaisedOnReleaseAndTheRewardsReachThePanel) {
  OutcomeScene<SuccessScreen> s;
  s.screen->claimButton = s.button;
  {
    // A scope of its own, so that the panel has its box template before it wakes. The outer scope
    // ended with the constructor.
    Scene::BuildScope build(s.h.scene());
    GameObject* panelObject = MakeWidget(s.h.scene(), "RewardPanel", {0, 0}, {900, 260}, &s.screen->gameObject());
    RewardPanel* panel = panelObject->AddComponent<RewardPanel>();
    panel->rewardBoxTemplate = Prefab{[](Scene& scene, Transform* parent) {
      GameObject* box = MakeWidget(scene, "RewardBox", {0, 0}, {10, 10}, &parent->gameObject());
      box->AddComponent<RewardBox>()->icon = box->GetComponent<Image>();
      return box;
    }};
    s.screen->rewardPanel = panel;
  }
  s.screen->Initialize();
  int claims = 0;
  s.screen->SuccessButtonEvent.Subscribe([&] { ++claims; });
  s.controller->ShowStartingView();
  s.h.Step();

  auto gem = std::make_shared<MergeItemBase>();
  gem->icon = "💎";
  // The same entry given twice must produce two boxes; duplicates are not merged.
  s.screen->SetRewards({gem, gem});
  EXPECT_EQ(s.screen->rewardPanel->listedRewards.size(), 2u);

  s.h.Press(kButtonAt);
  s.h.Step();
  EXPECT_EQ(claims, 0);
  s.h.Release(kButtonAt);
  s.h.Step();
  EXPECT_EQ(claims, 1);
}

TEST(FailScreenTest, TheTextShowsTheWholePercentAfterThePercentSign) {
  OutcomeScene<FailScreen> s;
  s.screen->failText = MakeWidget(s.h.scene(), "Text", {0, 0}, {800, 100}, &s.screen->gameObject())->AddComponent<Text>();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float percentage;
    const char* text;
  } cases[] = {{37.9f, "You Completed %37"},  {0, "You Completed %0"},
               {100, "You Completed %100"},  {99.99f, "You Completed %99"},
               {std::nanf(""), "You Completed %0"}, {inf, "You Completed %100"},
               {-inf, "You Completed %0"}};
  for (const auto& c : cases) {
    s.screen->SetFailText(c.percentage);
    EXPECT_EQ(s.screen->failText->text, c.text) << c.percentage;
  }
}

// The fail text is left unset on purpose. The call must return after one warning, and the skip
// button must still work afterwards.
TEST(FailScreenTest, WithoutATextItWarnsAndSkipIsRaisedOnRelease) {
  OutcomeScene<FailScreen> s;
  s.screen->skipButton = s.button;
  s.screen->Initialize();
  LogCapture log;
  s.screen->SetFailText(50);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"There is no fail text in Fail Screen"});

  int skips = 0;
  s.screen->FailButtonEvent.Subscribe([&] { ++skips; });
  s.controller->ShowStartingView();
  s.h.Tap(kButtonAt);
  EXPECT_EQ(skips, 1);
}

}  // namespace
