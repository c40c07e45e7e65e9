#include "ui/main_menu_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/recording_services.h"
#include "harness.h"
#include "merge/energy_manager.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/reference_canvas.h"
#include "platform/widgets.h"
#include "ui/battle_stand_ins.h"
#include "ui/view_controller.h"
#include "widgets/audio_manager.h"

namespace {

// Canvas positions, used as they are for touches. Build subtracts the canvas centre from them,
// because a child widget is placed relative to the root, which sits at that centre.
constexpr Vec2 kPlayAt{540, 1400};
constexpr Vec2 kGearAt{240, 1700};
constexpr Vec2 kSettingsAt{960, 100};

// The menu with its buttons, labels and fade, initialised by a controller as the scene does,
// beside an energy store of 10, the battle's stand-ins and a "Background" sound.
constexpr int kMaxEnergy = 10;

struct MenuScene {
  // Services and tokens are in place before Build creates a view. The keys name the milestones and
  // the values are what the recorder should receive, such as "lvl2ab" for level 2.
  MenuScene() {
    services.Install(h.engine.services());
    h.engine.services().attributionTokens = {
        {"level2Started", "lvl2ab"}, {"level10Started", "lvl10a"}, {"level20Started", "lvl20a"}};
  }

  /// Builds the scene; `storedLevel` and `tutorial` are stored first when given.
  void Build(std::optional<float> storedLevel = std::nullopt, std::optional<int> tutorial = std::nullopt) {
    // A value that is not given leaves its key absent, which is how the new player case differs
    // from a stored level 0.
    if (storedLevel) h.settings.SetFloat("CurrentLevel", *storedLevel);
    if (tutorial) h.settings.SetInt("MergeTutorial", *tutorial);
    Scene& scene = h.scene();
    // Lasts to the end of Build, so every reference, subscription and the controller are set
    // before the components wake.
    Scene::BuildScope build(scene);
    GameObject* root = MakeWidget(scene, "MainMenu", ReferenceCanvas::kCentre, ReferenceCanvas::kSize);
    // The root covers the whole canvas; its image must not catch touches meant for the buttons.
    // The fade panel below is switched off as a target for the same reason.
    root->GetComponent<Image>()->raycastTarget = false;
    view = root->AddComponent<MainMenuView>();
    GameObject* play = MakeWidget(scene, "PlayButton", kPlayAt - ReferenceCanvas::kCentre, {400, 200}, root);
    playGroup = play->AddComponent<CanvasGroup>();
    view->playButton = play->AddComponent<CustomButton>();
    view->gearButton =
        MakeWidget(scene, "GearButton", kGearAt - ReferenceCanvas::kCentre, {200, 200}, root)->AddComponent<CustomButton>();
    view->settingsButton = MakeWidget(scene, "SettingsButton", kSettingsAt - ReferenceCanvas::kCentre, {120, 120}, root)
                               ->AddComponent<CustomButton>();
    view->energyAmountTxt = MakeWidget(scene, "Amount", {-300, -860}, {200, 80}, root)->AddComponent<Text>();
    view->energyTimerTxt = MakeWidget(scene, "Timer", {-100, -860}, {200, 80}, root)->AddComponent<Text>();
    fade = MakeWidget(scene, "Fade", {0, 0}, ReferenceCanvas::kSize, root)->GetComponent<Image>();
    fade->raycastTarget = false;
    view->fadePanel = fade;
    // Pointers to the view's references, so that the loop can fill all four fields in place.
    Ref<Text>* labels[] = {&view->meleeAttackUpdate, &view->rangeAttackUpdate, &view->maxHPUpdate,
                           &view->blasterCapaUpdate};
    for (Ref<Text>* label : labels) {
      GameObject* object = MakeWidget(scene, "Upgrade", {0, 0}, {200, 60}, root);
      // Hidden from the start, so that a label seen later was switched on by the view when its
      // value arrived.
      object->SetActive(false);
      *label = object->AddComponent<Text>();
    }
    view->PlayButtonEvent.Subscribe([this] { ++plays; });
    view->GearButtonEvent.Subscribe([this] { ++gears; });
    view->SettingsButtonEvent.Subscribe([this] { ++settingsOpened; });

    energy = scene.CreateObject("EnergyManager")->AddComponent<EnergyManager>();
    energy->maxEnergy = kMaxEnergy;
    battle.emplace(scene);
    Sound music;
    music.tag = "Background";
    // The clip holds kSampleRate samples of constant level, enough for the source to be found
    // playing right after a tap.
    music.clip = std::make_shared<const AudioClip>("Background", std::vector<float>(AudioClip::kSampleRate, 0.5f));
    audio = scene.CreateObject("Audio")->AddComponent<AudioManager>(std::vector<Sound>{music});
    // The menu is both the starting view and the only one the controller knows.
    controller = scene.CreateObject("Views")->AddComponent<ViewController>(Ref<View>(view),
                                                                          std::vector<Ref<View>>{view});
  }

  // Looks at the whole hierarchy, so a button counts as shown only while the menu itself is active
  // too.
  bool Shown(const Ref<CustomButton>& button) const { return button->gameObject().activeInHierarchy(); }
  bool MusicPlaying() const { return audio->sounds[0].source->isPlaying(); }

  Harness h;
  RecordingServices services;
  MainMenuView* view = nullptr;
  CanvasGroup* playGroup = nullptr;
  Image* fade = nullptr;
  EnergyManager* energy = nullptr;
  AudioManager* audio = nullptr;
  ViewController* controller = nullptr;
  std::optional<BattleStandIns> battle;
  int plays = 0, gears = 0, settingsOpened = 0;
};

TEST(MainMenuViewTest, TheLevelReachedAndTheTutorialDecideWhichButtonsShow) {
  struct Case {
    const char* name;
    std::optional<float> storedLevel;
    std::optional<int> tutorial;
    bool play, gear;
    const char* logLine;
  };
  // Play shows at level 0 or below, or once the tutorial is done; gear shows from level 1 on. The
  // stored float is cut toward zero, so 3.9 gives 3 and -2.7 gives -2. A value too large for an
  // int, 1e12, is limited to 1073741824 before it is converted.
  const Case cases[] = {
      {"new player", std::nullopt, std::nullopt, true, false, "CurrentLevel: 0"},
      {"level 0", 0.0f, 1, true, false, "CurrentLevel: 0"},
      {"won a level, tutorial not done", 3.0f, 0, false, true, "CurrentLevel: 3"},
      {"won a level, tutorial done", 3.0f, 1, true, true, "CurrentLevel: 3"},
      {"stored as a fraction", 3.9f, 1, true, true, "CurrentLevel: 3"},
      {"negative", -2.7f, 0, true, false, "CurrentLevel: -2"},
      {"beyond any level", 1e12f, 1, true, true, "CurrentLevel: 1073741824"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case keeps the settings of one from reaching the next.
    MenuScene test;
    test.Build(c.storedLevel, c.tutorial);
    LogCapture log;
    test.controller->ShowStartingView();
    EXPECT_TRUE(test.view->gameObject().activeInHierarchy());
    EXPECT_EQ(test.Shown(test.view->playButton), c.play);
    EXPECT_EQ(test.Shown(test.view->gearButton), c.gear);
    EXPECT_TRUE(log.HasInfo(c.logLine));
  }
}

TEST(MainMenuViewTest, TheMenuFadesInEveryTimeItIsShown) {
  MenuScene m;
  m.Build();
  m.controller->ShowStartingView();
  // The fade starts at 0.9 at once, before any frame has run, and has reached 0 after 1.6 seconds.
  EXPECT_FLOAT_EQ(m.fade->color.a, 0.9f);
  m.h.StepSeconds(1.6);
  EXPECT_FLOAT_EQ(m.fade->color.a, 0);
  // Hiding and showing the view directly must restart the fade as well, not just the first showing
  // by the controller.
  m.view->Hide();
  m.view->Show();
  EXPECT_FLOAT_EQ(m.fade->color.a, 0.9f);
}

TEST(MainMenuViewTest, PlayIsDimmedAndDoesNothingWithoutTheEnergyOfALevel) {
  MenuScene m;
  m.Build();
  m.controller->ShowStartingView();
  m.h.Step();
  // Uses 7 of the 10.
  m.energy->UseEnergy(kMaxEnergy - 3);  // 3 left, a level costs 5
  EXPECT_TRUE(m.view->playActive) << "checked only 0.2 s after initialisation";
  m.h.StepSeconds(0.2);
  EXPECT_FALSE(m.view->playActive);
  EXPECT_FLOAT_EQ(m.playGroup->alpha, 0.4f);
  EXPECT_TRUE(m.Shown(m.view->playButton)) << "dimmed, not hidden";

  // Level 0 costs nothing, so a later level is set to make the price of 5 apply to the tap.
  m.battle->levels->currentLevel = 4;
  m.h.Tap(kPlayAt);
  // A refused tap must leave no trace: no event, no energy taken and no music started.
  EXPECT_EQ(m.plays, 0);
  EXPECT_EQ(m.energy->totalEnergy(), 3);
  EXPECT_FALSE(m.MusicPlaying());

  // 3 + 2 = 5 is exactly the price, so this also checks that the limit is inclusive. UpdateEnergy
  // enables play at once, without a wait for the next 0.2 second check.
  m.energy->AddEnergy(2);
  m.view->UpdateEnergy(m.energy->totalEnergy(), EnergyManager::kUpdateDuration);
  EXPECT_EQ(m.view->energyAmountTxt->text, "5");
  EXPECT_TRUE(m.view->playActive);
  EXPECT_FLOAT_EQ(m.playGroup->alpha, 1);
}

TEST(MainMenuViewTest, PlayingSpendsTheLevelsEnergyExceptOnLevelZero) {
  const struct {
    int level;
    int spent;
  } cases[] = {{0, 0}, {1, 5}, {4, 5}};
  // From the full 10, level 0 leaves 10, while levels 1 and 4 leave 5. Music starts in each case,
  // including the free one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    MenuScene test;
    test.Build();
    test.controller->ShowStartingView();
    test.h.Step();
    test.battle->levels->currentLevel = c.level;
    test.h.Tap(kPlayAt);
    EXPECT_EQ(test.plays, 1);
    EXPECT_EQ(test.energy->totalEnergy(), kMaxEnergy - c.spent);
    EXPECT_TRUE(test.MusicPlaying());
  }
}

// Only the exact levels count: 3 and 21 are past a milestone and send nothing.
TEST(MainMenuViewTest, StartingLevelTwoTenOrTwentySendsItsMilestone) {
  const struct {
    int level;
    std::vector<std::string> tokens;
  } cases[] = {{2, {"lvl2ab"}}, {3, {}}, {10, {"lvl10a"}}, {20, {"lvl20a"}}, {21, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    MenuScene test;
    test.Build();
    test.h.Step();
    test.battle->levels->currentLevel = c.level;
    // Calls Play directly, so neither the button nor the controller's showing of the menu is
    // involved.
    test.view->Play();
    EXPECT_EQ(test.services.tokens, c.tokens);
  }
}

// The view does not remember what it has sent. The store of 10 covers both plays at 5 each.
TEST(MainMenuViewTest, ReplayingALevelSendsItsMilestoneAgain) {
  MenuScene m;
  m.Build();
  m.h.Step();
  m.battle->levels->currentLevel = 10;
  m.view->Play();
  m.view->Play();  // the level was lost and is played again
  EXPECT_EQ(m.services.tokens, (std::vector<std::string>{"lvl10a", "lvl10a"}));
}

TEST(MainMenuViewTest, GearAndSettingsRaiseTheirEventsOnRelease) {
  MenuScene m;
  // Level 3 is needed because the gear button is hidden at level 0.
  m.Build(3.0f, 1);
  m.controller->ShowStartingView();
  m.h.Step();
  m.h.Press(kGearAt);
  m.h.Step();
  // The press alone raises nothing; the event comes with the release.
  EXPECT_EQ(m.gears, 0);
  m.h.Release(kGearAt);
  m.h.Step();
  EXPECT_EQ(m.gears, 1);
  m.h.Tap(kSettingsAt);
  EXPECT_EQ(m.settingsOpened, 1);
  EXPECT_EQ(m.plays, 0);
}

// Also fixes how the numbers are written: no trailing zeros, so 7 and not "7.0", and 0.1 without
// the digits of its inexact float value.
TEST(MainMenuViewTest, StatLabelsShowOnceTheyHaveAValue) {
  MenuScene m;
  m.Build();
  EXPECT_FALSE(m.view->meleeAttackUpdate->gameObject().activeSelf());
  m.view->UpdateMeleeDamage(12.5f);
  m.view->UpdateRangeDamage(7);
  m.view->UpdateMaxHP(0.1f);
  m.view->UpdateBlasterCapa(3);
  // Holds references to the view's own fields, so the loop reads the labels that were just
  // updated.
  const struct {
    Ref<Text>& label;
    const char* text;
  } cases[] = {{m.view->meleeAttackUpdate, "12.5"},
               {m.view->rangeAttackUpdate, "7"},
               {m.view->maxHPUpdate, "0.1"},
               {m.view->blasterCapaUpdate, "3"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.label->text, c.text);
    EXPECT_TRUE(c.label->gameObject().activeSelf()) << c.text;
  }
  m.view->UpdateTimer("04:07");
  EXPECT_EQ(m.view->energyTimerTxt->text, "04:07");
}

}  // namespace
