/*
 * Puts the battle's in-game view on a test canvas and checks its settings button, progress bar,
 * crystal label and damage overlay. BattleViewScene builds the widgets, links them to the view and
 * hands the view to a ViewController, which initialises it. Tests that need it on screen call
 * ShowStartingView first, then press, set values or step time and read the widgets directly.
 */
#include "ui/in_game_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "harness.h"
#include "platform/ui/reference_canvas.h"
#include "platform/widgets.h"
#include "ui/battle_stand_ins.h"
#include "ui/view_controller.h"

namespace {

// A screen point for the pointer helpers. Widgets are placed relative to the canvas centre, so the
// button's position subtracts kCentre from it.
constexpr Vec2 kSettingsAt{980, 100};

// The battle view with its progress bar, crystal label, settings button and damage overlay,
// initialised by a controller, beside the battle's stand-ins.
struct BattleViewScene {
  BattleViewScene() {
    Scene& scene = h.scene();
    Scene::BuildScope build(scene);
    GameObject* root = MakeWidget(scene, "InGameView", ReferenceCanvas::kCentre, ReferenceCanvas::kSize);
    // The root spans the whole canvas, so its image must not catch presses meant for the button.
    root->GetComponent<Image>()->raycastTarget = false;
    view = root->AddComponent<InGameView>();
    GameObject* barObject = MakeWidget(scene, "ProgressBar", {0, -800}, {800, 60}, root);
    ProgressBar* bar = barObject->AddComponent<ProgressBar>();
    fill = MakeWidget(scene, "Fill", {0, 0}, {800, 60}, barObject)->GetComponent<Image>();
    bar->fillBar = fill;
    bar->progressText = MakeWidget(scene, "Count", {0, 0}, {300, 60}, barObject)->AddComponent<Text>();
    view->progressBar = bar;
    view->crystalAmountText = MakeWidget(scene, "Crystals", {-300, -700}, {300, 60}, root)->AddComponent<Text>();
    view->settingsButton = MakeWidget(scene, "SettingsButton", kSettingsAt - ReferenceCanvas::kCentre, {120, 120}, root)
                               ->AddComponent<CustomButton>();
    damage = MakeWidget(scene, "Damage", {0, 0}, ReferenceCanvas::kSize, root)->GetComponent<Image>();
    // The overlay is added after the button and covers it, so it must let presses through even
    // when visible.
    damage->raycastTarget = false;
    damage->color.a = 0;
    view->damagePanel = damage;
    view->SettingsButtonEvent.Subscribe([this] {
      ++settingsOpened;
      // Captured inside the handler, because a check after the event could not tell whether the
      // pause came first.
      timeScaleWhenRaised = h.engine.time().timeScale;
    });
    battle.emplace(scene);
    controller = scene.CreateObject("Views")->AddComponent<ViewController>(Ref<View>(view),
                                                                          std::vector<Ref<View>>{view});
  }

  Harness h;
  InGameView* view = nullptr;
  Image* fill = nullptr;
  Image* damage = nullptr;
  ViewController* controller = nullptr;
  std::optional<BattleStandIns> battle;
  int settingsOpened = 0;
  // Starts at -1, so reading 0 later proves that the handler ran.
  float timeScaleWhenRaised = -1;
};

TEST(InGameViewTest, TheSettingsButtonPausesTheGameBeforeItsEventIsRaised) {
  BattleViewScene s;
  s.controller->ShowStartingView();
  s.h.Step();
  s.h.Press(kSettingsAt);
  s.h.Step();
  EXPECT_EQ(s.settingsOpened, 0) << "acts on the release";
  s.h.Release(kSettingsAt);
  s.h.Step();
  EXPECT_EQ(s.settingsOpened, 1);
  EXPECT_EQ(s.timeScaleWhenRaised, 0);
  EXPECT_EQ(s.h.engine.time().timeScale, 0);
}

TEST(InGameViewTest, TheProgressBarStartsEmptyEveryTimeTheViewIsShown) {
  BattleViewScene s;
  EXPECT_FLOAT_EQ(s.fill->fillAmount(), 0) << "emptied when initialised";
  s.controller->ShowStartingView();
  s.view->SetProgressBarAmount(0.5f);
  s.view->SetProgressBarText(3, 6);
  // The fill is given time to reach its target, hence the tolerance below.
  s.h.StepSeconds(1.5);
  EXPECT_NEAR(s.fill->fillAmount(), 0.5f, 0.01f);
  EXPECT_EQ(s.view->progressBar->progressText->text, "3 / 6");
  s.view->Hide();
  // No frame runs between Show and the check, so the bar has to be emptied at once, not gradually.
  s.view->Show();
  EXPECT_FLOAT_EQ(s.fill->fillAmount(), 0);

  s.view->DisableProgressBar();
  EXPECT_FALSE(s.view->progressBar->gameObject().activeSelf());
  s.view->EnableProgressBar();
  EXPECT_TRUE(s.view->progressBar->gameObject().activeInHierarchy());

  s.view->progressBar.Reset();
  s.view->SetProgressBarAmount(1);  // without a bar nothing happens
  s.view->SetProgressBarText(1, 2);
  s.view->ResetProgressBarAmount();
}

TEST(InGameViewTest, CrystalsShowAsAWholeNumberWithGroupedThousands) {
  BattleViewScene s;
  const struct {
    float amount;
    // Amounts are rounded, not cut off: 1234.6 gives 1,235 while 999.4 gives 999.
    const char* text;
  } cases[] = {{1234.6f, "1,235"}, {0, "0"}, {999.4f, "999"}, {1234567, "1,234,567"},
               {std::numeric_limits<float>::quiet_NaN(), "NaN"}};
  for (const auto& c : cases) {
    s.view->SetCrystalAmount(c.amount);
    EXPECT_EQ(s.view->crystalAmountText->text, c.text) << c.amount;
  }
}

TEST(InGameViewTest, AHitFlashesTheOverlayAndItFadesOverTwoSeconds) {
  BattleViewScene s;
  s.controller->ShowStartingView();
  s.view->UpdateDamage();
  EXPECT_FLOAT_EQ(s.damage->color.a, 1);
  // Halfway through the two seconds the alpha is about 1 - 1/2 = 0.5.
  s.h.StepSeconds(1);
  EXPECT_NEAR(s.damage->color.a, 0.5f, 0.02f);
  s.view->UpdateDamage();  // a second hit starts the flash again
  EXPECT_FLOAT_EQ(s.damage->color.a, 1);
  // Slightly more than two seconds, counted from the second hit. The alpha must rest at 0 and not
  // go below it.
  s.h.StepSeconds(2.05);
  EXPECT_FLOAT_EQ(s.damage->color.a, 0);
}

}  // namespace
