/*
 * Builds the game's screens in a test scene, shows them one at a time through the controller, and
 * checks them in two ways: by tapping named objects and recording the events raised, and by
 * drawing the scene into a surface and reading its pixels. Both ways rest on ScreensFixture, whose
 * lookups find active objects only, so a screen has to be shown and a frame stepped before its
 * controls can be tapped or sampled. A pixel test must also call Draw again after each change,
 * since reads come from the last picture drawn.
 */
#include "app/scenes/screens_scene.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/ui_builder.h"
#include "harness.h"
#include "platform/render/draw_list_builder.h"
#include "platform/sdl/pixels.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/reference_canvas.h"
#include "ui/fail_screen.h"
#include "ui/in_game_view.h"
#include "ui/main_menu_view.h"
#include "ui/reward_panel.h"
#include "ui/settings_view.h"
#include "ui/success_screen.h"
#include "ui/view_controller.h"

namespace {

// The five screens on a canvas under one controller, as the main scene has them.
struct ScreensFixture {
  // The screens are built before the controller because it is handed references to them. The main
  // menu is passed twice, on its own and as part of the full list.
  ScreensFixture() {
    Scene::BuildScope build(h.scene());
    UiBuilder ui(h.scene());
    GameObject* canvas = ui.Panel("Canvas", nullptr, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
    views = BuildScreens(h.scene(), canvas, "🧑‍🚀");
    controller = h.scene().CreateObject("ViewController")
                     ->AddComponent<ViewController>(
                         Ref<View>(views.mainMenu),
                         std::vector<Ref<View>>{views.mainMenu, views.inGame, views.settings, views.success, views.fail});
  }

  /// Shows `view` alone and lets a frame pass.
  void ShowOnly(View* view) {
    // The frame belongs to the switch: the taps, lookups and pictures that follow work on the
    // scene as it stands after it.
    controller->Show(view, false);
    h.Step();
  }
  /// Taps the first active object named `name`; false when there is none.
  bool TapNamed(const std::string& name) {
    // The lookup goes by name over the whole scene. The menu and the battle view both have a
    // "SettingsButton", so which one is tapped depends on the view shown last.
    GameObject* object = h.scene().Find(name);
    if (!object) return false;
    h.Tap(object->GetComponent<RectTransform>()->Centre());
    return true;
  }

  // Declared first so that the scene exists before the constructor body fills it, and outlives the
  // pointers into it held below.
  Harness h;
  ScreenViews views;
  ViewController* controller = nullptr;
};

TEST(ScreensSceneTest, EveryControlAnswersATapOnItsNameWhereItsViewIsShown) {
  ScreensFixture s;
  std::vector<std::string> raised;
  // The name is captured by value because the subscription outlives this call. The list is
  // captured by reference, so every tap adds to the same one.
  const auto record = [&](Event<>& event, std::string name) { event.Subscribe([&raised, name] { raised.push_back(name); }); };
  MainMenuView& menu = *s.views.mainMenu;
  SettingsView& settings = *s.views.settings;
  record(menu.PlayButtonEvent, "Play");
  record(menu.GearButtonEvent, "Gear");
  record(menu.SettingsButtonEvent, "MenuSettings");
  record(s.views.inGame->SettingsButtonEvent, "BattleSettings");
  record(settings.MusicOnEvent, "MusicOn");
  record(settings.MusicOffEvent, "MusicOff");
  record(settings.SoundOnEvent, "SoundOn");
  record(settings.SoundOffEvent, "SoundOff");
  record(settings.NotificationOnEvent, "NotificationOn");
  record(settings.NotificationOffEvent, "NotificationOff");
  record(settings.BackToLastViewEvent, "Back");
  record(s.views.success->SuccessButtonEvent, "Claim");
  record(s.views.fail->FailButtonEvent, "Skip");

  // One row per tap: the view to show, the object to tap and the one event expected.
  // "SettingsButton" stands twice and is told apart by its view, while "BackButton" and
  // "HomeButton" both raise the same event.
  const struct {
    View* view;
    const char* control;
    const char* event;
  } cases[] = {
      {&menu, "PlayButton", "Play"},
      {&menu, "SettingsButton", "MenuSettings"},
      {s.views.inGame, "SettingsButton", "BattleSettings"},
      {&settings, "MusicOffButton", "MusicOff"},
      {&settings, "MusicOnButton", "MusicOn"},
      {&settings, "SoundOffButton", "SoundOff"},
      {&settings, "SoundOnButton", "SoundOn"},
      {&settings, "NotificationOffButton", "NotificationOff"},
      {&settings, "NotificationOnButton", "NotificationOn"},
      {&settings, "BackButton", "Back"},
      {&settings, "HomeButton", "Back"},
      {s.views.success, "ClaimButton", "Claim"},
      {s.views.fail, "SkipButton", "Skip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    s.ShowOnly(c.view);
    // Cleared after the view is shown, so that only what the tap itself raises is compared.
    raised.clear();
    ASSERT_TRUE(s.TapNamed(c.control));
    // The whole list is compared, so an event raised twice or a second event beside the right one
    // fails too. Tapping "MusicOffButton" must leave exactly {"MusicOff"}.
    EXPECT_EQ(raised, std::vector<std::string>{c.event});
  }

  // The gear shows once a level is won and the menu is shown again.
  s.h.settings.SetFloat("CurrentLevel", 1);
  s.ShowOnly(&menu);
  raised.clear();
  ASSERT_TRUE(s.TapNamed("GearButton"));
  EXPECT_EQ(raised, std::vector<std::string>{"Gear"});
}

TEST(ScreensSceneTest, AViewShowsOnlyItsOwnControls) {
  ScreensFixture s;
  // The hidden names belong to other screens, so finding one means that its screen stayed active.
  // Under the settings view, the missing "SettingsButton" rules out both the menu and the battle
  // view.
  const struct {
    View* view;
    std::vector<const char*> shown, hidden;
  } cases[] = {
      {s.views.mainMenu, {"PlayButton", "SettingsButton", "Energy"}, {"ClaimButton", "BackButton", "ProgressBar"}},
      {s.views.inGame, {"ProgressBar", "Crystals", "SettingsButton"}, {"PlayButton", "SkipButton"}},
      {s.views.settings, {"BackButton", "HomeButton", "MusicOnButton"}, {"SettingsButton", "PlayButton"}},
      {s.views.success, {"ClaimButton", "RewardPanel"}, {"SkipButton"}},
      {s.views.fail, {"SkipButton", "FailText"}, {"ClaimButton"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view->gameObject().name);
    s.ShowOnly(c.view);
    for (const char* name : c.shown) EXPECT_NE(s.h.scene().Find(name), nullptr) << name;
    for (const char* name : c.hidden) EXPECT_EQ(s.h.scene().Find(name), nullptr) << name;
  }
}

// The software renderer's picture of each screen at the window's default size, checked at a
// few points. MERGE_ARENA_SCREENS_DIR=<folder> also writes them there as PNGs to look at.
class ScreensPixelsTest : public ::testing::Test {
 protected:
  // Half the 1080 by 1920 reference canvas in each direction.
  static constexpr int kWidth = 540, kHeight = 960;

  // The software renderer draws straight into the surface's memory, which is what lets the pixel
  // reads below work without a window. It is made from the surface, so the surface has to be
  // declared before it.
  ScreensPixelsTest()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
  ~ScreensPixelsTest() override {
    // The renderer goes first because it still refers to the surface.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  /// Draws the scene as it stands; `name` names the PNG when screenshots are asked for.
  void Draw(const std::string& name) {
    SdlUiRenderer ui(renderer_);
    DrawListBuilder drawing;
    ui.DrawFrame(drawing.Build(s.h.scene(), {kWidth, kHeight}));
    // SDL may hold draw calls back in a batch. The flush carries them out, so that the surface is
    // complete before its pixels are read or saved.
    SDL_RenderFlush(renderer_);
    if (const char* folder = std::getenv("MERGE_ARENA_SCREENS_DIR"))
      IMG_SavePNG(surface_, (std::filesystem::path(folder) / (name + ".png")).c_str());
  }
  /// The pixel at reference point `at`.
  Pixel At(Vec2 at) const {
    // Scales reference units to pixels and drops the fraction: the reference point (540, 960) is
    // read at pixel (270, 480).
    return PixelAt(surface_, static_cast<int>(at.x * kWidth / ReferenceCanvas::kWidth),
                   static_cast<int>(at.y * kHeight / ReferenceCanvas::kHeight));
  }
  /// The pixel at the centre of the first active object named `name`.
  Pixel AtNamed(const std::string& name) {
    GameObject* object = s.h.scene().Find(name);
    // A fatal assertion cannot be used in a function that returns a value, so a missing object is
    // recorded as a failure and an empty pixel is returned.
    EXPECT_NE(object, nullptr) << name;
    return object ? At(object->GetComponent<RectTransform>()->Centre()) : Pixel{};
  }
  /// A pixel `dx` reference units right of the left edge of `name`, on its middle line.
  Pixel InsideLeftOf(const std::string& name, float dx) {
    // Sampling near the left edge reads a control's own background rather than whatever stands at
    // its centre. The offset is in reference units, so 60 is 30 pixels in the picture.
    GameObject* object = s.h.scene().Find(name);
    const Rect rect = object->GetComponent<RectTransform>()->WorldRect();
    return At({rect.x + dx, rect.Centre().y});
  }

  ScreensFixture s;

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

// Green has to lead both other channels by more than 40, so light and grey pixels fail: (60, 160,
// 80) passes, (200, 230, 210) does not.
bool Greenish(Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }
// The cap on red keeps light blues out: (30, 50, 90) passes, (100, 150, 255) does not.
bool Navy(Pixel p) { return p.b > p.r + 40 && p.r < 90; }
// The wider margin of 60 keeps yellowish tones out: (200, 120, 90) passes, (240, 190, 60) does
// not.
bool Reddish(Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }

TEST_F(ScreensPixelsTest, TheMenuFadesInToItsGreenPlayButton) {
  s.ShowOnly(s.views.mainMenu);
  Draw("main_menu_fading");
  // Only one frame has passed since the menu was shown, so the same point that must be green later
  // is still dark here.
  EXPECT_LT(InsideLeftOf("PlayButton", 60).g, 80) << "under the dark fade";
  s.h.StepSeconds(1.6);
  Draw("main_menu");
  EXPECT_TRUE(Greenish(InsideLeftOf("PlayButton", 60)));
  EXPECT_TRUE(Navy(InsideLeftOf("SettingsButton", 10)));
  EXPECT_TRUE(Navy(InsideLeftOf("Energy", 150)));

  MainMenuView& menu = *s.views.mainMenu;
  menu.UpdateMeleeDamage(12.5f);
  menu.UpdateRangeDamage(8);
  menu.UpdateMaxHP(150);
  menu.UpdateBlasterCapa(6);
  menu.UpdateEnergy(25, 0.2f);
  menu.UpdateTimer("01:59");
  menu.DeactivatePlay();
  Draw("main_menu_dimmed");
  // Read at the same point that was green in the previous picture, so the change comes from the
  // button's own look.
  const Pixel dimmed = InsideLeftOf("PlayButton", 60);
  EXPECT_FALSE(Greenish(dimmed)) << "the dimmed button shows the sky through it";
}

TEST_F(ScreensPixelsTest, TheBattleViewLeavesTheArenaClearUntilAHitFlashesIt) {
  s.ShowOnly(s.views.inGame);
  // The amount is set to full and given 1.2 seconds before the picture, which expects green near
  // the bar's left end.
  s.views.inGame->SetProgressBarAmount(1);
  s.views.inGame->SetProgressBarText(4, 4);
  s.h.StepSeconds(1.2);
  Draw("battle");
  // Kept as the baseline for both later pictures, so the test does not depend on the arena's
  // actual colour.
  const Pixel arena = At(ReferenceCanvas::kCentre);
  EXPECT_TRUE(Greenish(InsideLeftOf("ProgressBar", 40)));
  s.views.inGame->UpdateDamage();
  Draw("battle_hit");
  const Pixel hit = At(ReferenceCanvas::kCentre);
  // The two checks bound the flash from both sides. Over an arena pixel of (80, 160, 120), red
  // must rise above 120 while blue stays above 60.
  EXPECT_GT(hit.r, arena.r + 40) << "red over the arena";
  EXPECT_GT(hit.b, arena.b / 2) << "the arena still shows through";
  s.h.StepSeconds(2.1);
  Draw("battle_after_hit");
  EXPECT_TRUE(At(ReferenceCanvas::kCentre).Near(arena));
}

TEST_F(ScreensPixelsTest, EachSwitchMarksTheChosenHalf) {
  s.ShowOnly(s.views.settings);
  // Only the sound is switched, so the picture holds one switch turned on and one turned off. Both
  // halves of each are sampled, so a switch with both halves lit fails.
  s.views.settings->SoundOff();
  Draw("settings");
  EXPECT_TRUE(Greenish(InsideLeftOf("MusicOnButton", 20)));
  EXPECT_FALSE(Greenish(InsideLeftOf("MusicOffButton", 130)));
  EXPECT_FALSE(Greenish(InsideLeftOf("SoundOnButton", 20)));
  EXPECT_TRUE(Greenish(InsideLeftOf("SoundOffButton", 130)));
  EXPECT_TRUE(Navy(InsideLeftOf("HomeButton", 60)));
}

TEST_F(ScreensPixelsTest, TheOutcomeScreensShowTheirRewardsAndProgress) {
  // One item fills all three places, so the panel's centre falls on a gem.
  auto gem = std::make_shared<MergeItemBase>();
  gem->icon = "💎";
  s.views.success->SetRewards({gem, gem, gem});
  s.ShowOnly(s.views.success);
  Draw("success");
  EXPECT_TRUE(Greenish(InsideLeftOf("ClaimButton", 60)));
  // The middle box's gem is drawn over the light reward card.
  const Pixel middle = AtNamed("RewardPanel");
  EXPECT_GT(middle.Saturation(), 40) << "a coloured picture on the card";

  // The fraction is dropped, not rounded: 37.9 has to read as 37, where rounding would give 38.
  s.views.fail->SetFailText(37.9f);
  s.ShowOnly(s.views.fail);
  Draw("fail");
  EXPECT_TRUE(Reddish(InsideLeftOf("SkipButton", 60)));
  EXPECT_EQ(s.views.fail->failText->text, "You Completed %37");
}

}  // namespace
