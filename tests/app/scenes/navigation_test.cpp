// Navigation through the main scene over the shipped content, played by taps on the
// controls' names: the main menu it opens on, the merge view behind the gear (or the
// tutorial's scene), the battle behind play with its pause, and both outcomes of a level.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/recording_services.h"
#include "app/scenes/main_scene.h"
#include "app/scenes/merge_tutorial_scene.h"
#include "battle/damageable.h"
#include "battle/enemy_base.h"
#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "content/shipped_content.h"
#include "harness.h"
#include "merge/energy_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/joystick.h"
#include "tutorial/merge_input_tutorial.h"
#include "tutorial/tutorial_phases.h"
#include "ui/fail_screen.h"
#include "ui/in_game_view.h"
#include "ui/main_menu_view.h"
#include "ui/merge_view.h"
#include "ui/reward_panel.h"
#include "ui/settings_view.h"
#include "ui/success_screen.h"
#include "ui/view_controller.h"
#include "ui/view_manager.h"
#include "widgets/audio_manager.h"

namespace {

// Stored settings a run starts from.
struct Stored {
  // 1 means the tutorial is done, so the gear leads to the merge view; 0 sends it to the
  // tutorial's scene.
  int mergeTutorial = 1;
  int level = 1;
  // When empty, the key is not written at all and the game meets its own default.
  std::optional<int> music;
};

// The main scene's builder writes its objects into `made` on each load. After a trip through the
// tutorial's scene they are new ones, so go through `made` or the accessors again rather than keep
// pointers from before.
struct MainSceneNavigation : Harness {
  GameContent content = ShippedContent();
  MainSceneObjects made;
  LogCapture log;
  RecordingServices services;

  explicit MainSceneNavigation(Stored stored = {}) {
    // Settings and services must be in place before LoadNow, since the scene is built from them
    // there.
    settings.SetInt(MergeSystem::kMergeTutorialKey, stored.mergeTutorial);
    // The level is stored as a float because that is how the tests and the level manager's key are
    // read back, with GetFloat.
    settings.SetFloat(LevelManager::kCurrentLevelKey, static_cast<float>(stored.level));
    if (stored.music) settings.SetInt(SettingsView::kMusicKey, *stored.music);
    services.Install(engine.services());
    engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                             [this](Scene& scene) { made = BuildMainScene(scene, content); });
    // Registered along with the main scene so that the gear has a scene to load while the tutorial
    // is not done.
    engine.scenes().Register(MergeTutorialScene::kBuildIndex, MergeTutorialScene::kName,
                             [this](Scene& scene) { BuildMergeTutorialScene(scene, content); });
    engine.scenes().LoadNow(MainScene::kName);
    Step();
  }

  ViewManager& hub() { return *made.viewManager; }
  LevelManager& levels() { return *made.battle.levelManager; }
  View* Current() { return made.viewController->currentView(); }
  float TimeScale() { return engine.time().timeScale; }

  /// Taps the first active object of that name, as a script's `tap @NAME` does.
  void TapNamed(const std::string& name) {
    const std::optional<Vec2> at = CentreOfNamedObject(scene(), name);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // without the tap having happened.
    ASSERT_TRUE(at) << "no active " << name;
    Tap(*at);
  }

  const Sound* Entry(const std::string& tag) {
    for (const Sound* sound : made.audio->allSounds)
      if (sound->tag == tag) return sound;
    return nullptr;
  }
  // A tag with no entry or no source counts as not playing, so a false result does not tell a
  // silent sound from a misspelled tag.
  bool Playing(const std::string& tag) {
    const Sound* sound = Entry(tag);
    return sound && sound->source && sound->source->isPlaying();
  }
  // Looks at the volume alone: a sound can be muted and playing at the same time, as it is when
  // music is switched off.
  bool Muted(const std::string& tag) {
    const Sound* sound = Entry(tag);
    return sound && sound->source && sound->source->volume() == 0;
  }

  /// Every enemy out of its pool takes a blow it cannot survive; the count of them.
  int KillEveryEnemy() {
    int kills = 0;
    // Iterates over a copy, so the loop stays valid even if a blow changes the manager's list.
    const std::vector<EnemyBase*> out = levels().GetEnemyList();
    // Enemies already dying can still be listed until their death delay ends. The health check
    // skips them, so each kill is counted once.
    for (EnemyBase* enemy : out)
      if (enemy->GetComponent<HealthSystem>()->currentHealth > 0) {
        enemy->GetComponent<Damageable>()->GetDamage(1e6f);
        ++kills;
      }
    return kills;
  }
  /// Kills what spawns until the level is won; false if it was not won in two minutes.
  bool WinLevel() {
    bool won = false;
    // The handler captures the local `won` by reference, so it must be unsubscribed before this
    // function returns.
    const EventToken token = levels().OnLevelCompleted.Subscribe([&won] { won = true; });
    // 60 * 120 is 7200 frames, two minutes at 60 a second. The loop stops in the frame the level
    // is won, so callers can check what that very frame changed.
    for (int frame = 0; frame < 60 * 120 && !won; ++frame) {
      KillEveryEnemy();
      Step();
    }
    levels().OnLevelCompleted.Unsubscribe(token);
    return won;
  }
  /// Steps until `view` is shown; false if it was not within `seconds` of real time.
  bool StepUntilShown(View* view, double seconds) {
    // Counts frames stepped, not game time, so the wait still ends when the time scale is 0. The
    // check after the loop covers the last step.
    for (double waited = 0; waited < seconds; waited += kFrame) {
      if (Current() == view) return true;
      Step();
    }
    return Current() == view;
  }
  // Null while the level has no character.
  HealthSystem* CharacterHealth() {
    GameObject* character = levels().GetMainChar();
    return character ? character->GetComponent<HealthSystem>() : nullptr;
  }
  /// The progression events sent, as "InGame/Level1/Complete".
  std::vector<std::string> ProgressionLines() {
    std::vector<std::string> lines;
    for (const RecordedEvent& event : services.events) {
      if (event.name != "ProgressionEvent") continue;
      std::string line;
      // Joins only the text parameters, in the order they were sent, and passes over numbers:
      // "InGame", "Level1" and "Complete" become one line with slashes between them.
      for (const AnalyticsParameter& p : event.Extras())
        if (const std::string* text = std::get_if<std::string>(&p.value)) line += (line.empty() ? "" : "/") + *text;
      lines.push_back(line);
    }
    return lines;
  }
};

TEST(NavigationTest, TheSceneOpensOnTheMainMenuWithTheFirstLevelWaitingBehindIt) {
  MainSceneNavigation h;
  ViewManager& hub = h.hub();
  EXPECT_EQ(h.Current(), hub.mainMenuView.Get());
  for (View* view : std::vector<View*>{hub.mainMenuView.Get(), hub.mergeView.Get(), hub.inGameView.Get(),
                                       hub.settingsView.Get(), hub.successScreen.Get(), hub.failScreen.Get()}) {
    // Each view must exist before its active state is read; then exactly the current one may be
    // active.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject().activeSelf(), view == h.Current()) << view->gameObject().name;
  }
  Json state = Json::object();
  h.made.viewController->ReportState(state);
  EXPECT_EQ(state["view"], "MainMenu");

  // The level is built with its character standing; nothing spawns before play.
  ASSERT_NE(h.levels().GetMainChar(), nullptr);
  // Waiting gives a spawner that had started too early time to show itself.
  h.StepSeconds(3);
  EXPECT_TRUE(h.levels().GetEnemyList().empty());
  EXPECT_FALSE(h.levels().IsPlaying());
  // The joystick is wired, and hidden until a level is played.
  ASSERT_NE(h.made.joystick, nullptr);
  EXPECT_EQ(h.levels().joystick.Get(), h.made.joystick);
  EXPECT_FALSE(h.made.joystick->gameObject().activeInHierarchy());
  EXPECT_FALSE(h.Playing("MergeBackground")) << "the merge music waits for the merge view";
  for (const std::string& warning : h.log.Warnings())
    EXPECT_EQ(warning.find("to Manager Provider"), std::string::npos) << "every part of the locator is wired: " << warning;
}

TEST(NavigationTest, TheGearOpensTheMergeViewOnceTheTutorialIsDoneAndItsSceneBefore) {
  {
    SCOPED_TRACE("tutorial not done");
    // The tutorial flag has to be stored before the scene loads, so each half of this test builds
    // its own harness.
    MainSceneNavigation h({.mergeTutorial = 0, .level = 1});
    h.TapNamed("GearButton");
    // Views change within the tap itself, but the new scene is checked a frame after it.
    h.Step();
    EXPECT_EQ(h.scene().name(), MergeTutorialScene::kName);
    // Its last phase's home button goes back to the main scene, on the main menu.
    MergeInputTutorial* tutorial = h.scene().FindObjectOfType<MergeInputTutorial>();
    ASSERT_NE(tutorial, nullptr);
    // Jumps straight to the last phase instead of playing through the earlier ones. The tutorial
    // takes ownership of the phase.
    tutorial->SetPhase(std::make_unique<Phase5>(tutorial));
    h.Step();
    h.TapNamed("HomeButton");
    h.Step();
    EXPECT_EQ(h.scene().name(), MainScene::kName);
    // `hub()` is read afresh here because returning built the main scene anew.
    EXPECT_EQ(h.Current(), h.hub().mainMenuView.Get());
  }
  {
    SCOPED_TRACE("tutorial done");
    MainSceneNavigation h;
    h.TapNamed("GearButton");
    EXPECT_EQ(h.Current(), h.hub().mergeView.Get());
    EXPECT_TRUE(h.Playing("MergeBackground"));
    EXPECT_TRUE(h.Playing("ToMergeBoard"));
    // Its main-menu button goes back, pausing the merge music.
    h.TapNamed("MainMenuButton");
    EXPECT_EQ(h.Current(), h.hub().mainMenuView.Get());
    EXPECT_FALSE(h.Playing("MergeBackground"));
  }
}

TEST(NavigationTest, PlaySpendsTheLevelsEnergyAndSettingsFromTheBattlePausesIt) {
  MainSceneNavigation h;
  EnergyManager& energy = *h.made.energy;
  const int before = energy.totalEnergy();
  h.TapNamed("PlayButton");
  EXPECT_EQ(h.Current(), h.hub().inGameView.Get());
  EXPECT_EQ(energy.totalEnergy(), before - energy.energyUsagePerLevel);
  EXPECT_TRUE(h.levels().IsPlaying());
  EXPECT_TRUE(h.made.joystick->gameObject().activeInHierarchy());
  EXPECT_TRUE(h.hub().inGameView->progressBar->gameObject().activeInHierarchy());
  // Waits up to ten seconds for the first enemy, since the pause can only be judged with something
  // on the field.
  for (int i = 0; i < 60 * 10 && h.levels().GetEnemyList().empty(); ++i) h.Step();
  ASSERT_FALSE(h.levels().GetEnemyList().empty()) << "enemies come once play starts";
  h.StepSeconds(0.5);

  h.TapNamed("SettingsButton");
  EXPECT_EQ(h.Current(), h.hub().settingsView.Get());
  EXPECT_EQ(h.TimeScale(), 0);
  // Positions are copied by value and later compared by index, which is why the list's size is
  // asserted first: a shorter list would be read past its end.
  std::vector<Vec3> positions;
  for (const EnemyBase* enemy : h.levels().GetEnemyList()) positions.push_back(enemy->transform().position());
  const size_t out = positions.size();
  h.StepSeconds(3);
  ASSERT_EQ(h.levels().GetEnemyList().size(), out) << "no spawns while paused";
  for (size_t i = 0; i < out; ++i) EXPECT_EQ(h.levels().GetEnemyList()[i]->transform().position(), positions[i]);

  h.TapNamed("BackButton");
  EXPECT_EQ(h.Current(), h.hub().inGameView.Get());
  EXPECT_EQ(h.TimeScale(), 1);
  h.StepSeconds(0.5);
  bool moved = false;
  // One enemy that moved is enough, as others may be standing still.
  for (size_t i = 0; i < out; ++i) moved |= h.levels().GetEnemyList()[i]->transform().position() != positions[i];
  EXPECT_TRUE(moved) << "the battle goes on";
}

TEST(NavigationTest, SettingsFromTheMainMenuGoBackToItAndLeaveGameTimeRunning) {
  MainSceneNavigation h;
  h.TapNamed("SettingsButton");
  EXPECT_EQ(h.Current(), h.hub().settingsView.Get());
  // Slowed on purpose: if the scale were already 1, the check after going back could not show that
  // leaving settings restores it.
  h.engine.SetTimeScale(0.5f);
  h.TapNamed("BackButton");
  EXPECT_EQ(h.Current(), h.hub().mainMenuView.Get());
  EXPECT_EQ(h.TimeScale(), 1);
  // Home from the main menu's settings only goes back: no battle is lost.
  h.TapNamed("SettingsButton");
  h.TapNamed("HomeButton");
  // A loss takes a while to reach its screen, so a wrongly started one gets three seconds to
  // appear.
  h.StepSeconds(3);
  EXPECT_EQ(h.Current(), h.hub().mainMenuView.Get());
  EXPECT_GT(h.CharacterHealth()->currentHealth, 0);
}

TEST(NavigationTest, AWinHidesTheProgressBarAtOnceAndListsTheRewardsTwoSecondsLater) {
  MainSceneNavigation h;
  h.TapNamed("PlayButton");
  ASSERT_TRUE(h.WinLevel());
  // Game time, because the success delay runs on it. The view can only appear on a frame boundary,
  // hence the tolerance of one and a half frames below.
  const double wonAt = h.engine.time().time;
  EXPECT_FALSE(h.hub().inGameView->progressBar->gameObject().activeInHierarchy()) << "hidden in the winning frame";
  EXPECT_FALSE(h.Playing("Background"));
  EXPECT_TRUE(h.Playing("Win"));

  ASSERT_TRUE(h.StepUntilShown(h.hub().successScreen.Get(), 3));
  EXPECT_NEAR(h.engine.time().time - wonAt, GameManager::kSuccessDelay, 1.5 * Harness::kFrame);
  // Fetched before claiming, which moves on to the next level.
  const std::vector<std::shared_ptr<const MergeItemBase>> rewards = h.levels().GetLevel()->GetRewards();
  EXPECT_EQ(h.hub().successScreen->rewardPanel->listedRewards.size(), rewards.size());
  EXPECT_EQ(h.ProgressionLines(), (std::vector<std::string>{"InGame/Level1/Complete"}));

  // Claim: the next level is built, then the main menu, with play checked again.
  h.TapNamed("ClaimButton");
  EXPECT_EQ(h.Current(), h.hub().mainMenuView.Get());
  EXPECT_EQ(h.levels().currentLevel, 2);
  EXPECT_EQ(h.settings.GetFloat(LevelManager::kCurrentLevelKey), 2);
  // The new level is checked only after two more frames, while the view and the stored number
  // change with the tap.
  h.Step(2);
  // `levels` is indexed by the level number itself: level 2 is at index 2.
  EXPECT_EQ(h.levels().GetLevel(), h.levels().levels[2].Get());
  EXPECT_FALSE(h.levels().IsPlaying());
}

TEST(NavigationTest, APauseDuringTheSuccessDelayLengthensItAndHomeThenDoesNotLoseTheLevel) {
  MainSceneNavigation h;
  h.TapNamed("PlayButton");
  ASSERT_TRUE(h.WinLevel());
  // Unscaled time keeps running through the pause, so it can show how much longer the delay
  // became.
  const double wonAt = h.engine.time().unscaledTime;
  h.TapNamed("SettingsButton");
  h.StepSeconds(3);
  EXPECT_EQ(h.Current(), h.hub().settingsView.Get()) << "game time stood still";
  h.TapNamed("HomeButton");
  EXPECT_EQ(h.Current(), h.hub().inGameView.Get());
  ASSERT_TRUE(h.StepUntilShown(h.hub().successScreen.Get(), 3));
  // Three seconds paused plus the full delay must have passed. With a delay of 2 that is more than
  // 4.8, the 0.2 allowing for frame rounding.
  EXPECT_GT(h.engine.time().unscaledTime - wonAt, 3 + GameManager::kSuccessDelay - 0.2);
  // The character lives on and no loss is reported after the win.
  h.StepSeconds(3);
  EXPECT_EQ(h.Current(), h.hub().successScreen.Get());
  EXPECT_GT(h.CharacterHealth()->currentHealth, 0);
  EXPECT_EQ(h.ProgressionLines(), (std::vector<std::string>{"InGame/Level1/Complete"}));
}

TEST(NavigationTest, ADeathAfterTheWinDoesNotLoseTheLevel) {
  MainSceneNavigation h;
  h.TapNamed("PlayButton");
  ASSERT_TRUE(h.WinLevel());
  h.CharacterHealth()->FakeDeath();  // a shot that was still on its way
  ASSERT_TRUE(h.StepUntilShown(h.hub().successScreen.Get(), 3));
  // Leaves time for a fail screen to replace the success screen, if the death were still counted.
  h.StepSeconds(3);
  EXPECT_EQ(h.Current(), h.hub().successScreen.Get());
  EXPECT_EQ(h.ProgressionLines(), (std::vector<std::string>{"InGame/Level1/Complete"}));
}

TEST(NavigationTest, HomeFromTheBattlesSettingsLosesTheLevelAndSkipRebuildsIt) {
  MainSceneNavigation h;
  h.TapNamed("PlayButton");
  int kills = 0;
  // Two kills make sure the percentage has something to count. Thirty seconds is the limit, and
  // enemies arrive over time, so it strikes once per frame.
  for (int i = 0; i < 60 * 30 && kills < 2; ++i) {
    kills += h.KillEveryEnemy();
    h.Step();
  }
  h.StepSeconds(1);  // the kills are counted after their death delay
  // The manager's own count is used rather than `kills`, because the fail text is worked out from
  // it.
  const int counted = h.levels().GetTotalDeadEnemy();
  ASSERT_GE(counted, 2);
  // Waits for another living enemy, so that the later check for an empty field has something to
  // prove.
  for (int i = 0; i < 60 * 10 && h.levels().GetEnemyList().empty(); ++i) h.Step();
  ASSERT_FALSE(h.levels().GetEnemyList().empty());
  // Kept only to compare addresses after the rebuild. It must not be dereferenced then, as the old
  // level may be gone.
  const GameObject* character = h.levels().GetMainChar();

  h.TapNamed("SettingsButton");
  h.TapNamed("HomeButton");
  EXPECT_EQ(h.TimeScale(), 1);
  ASSERT_TRUE(h.StepUntilShown(h.hub().failScreen.Get(), 10));
  EXPECT_TRUE(h.levels().GetEnemyList().empty()) << "the enemies left are gone";
  // The cast drops the fraction: 2 of 30 is 6.67 and shows as 6. The text puts the sign before the
  // number, "You Completed %6".
  const int percent = static_cast<int>(100.0f * counted / h.levels().GetMaxDeadEnemy());
  EXPECT_EQ(h.hub().failScreen->failText->text, "You Completed %" + std::to_string(percent));
  EXPECT_EQ(h.ProgressionLines(), (std::vector<std::string>{"InGame/Level1/Fail"}));

  // Skip: the main menu, then the same level built again with a new character.
  h.TapNamed("SkipButton");
  EXPECT_EQ(h.Current(), h.hub().mainMenuView.Get());
  h.Step(2);
  EXPECT_EQ(h.levels().currentLevel, 1);
  EXPECT_EQ(h.settings.GetFloat(LevelManager::kCurrentLevelKey), 1);
  EXPECT_NE(h.levels().GetMainChar(), character);
  EXPECT_EQ(h.levels().GetTotalDeadEnemy(), 0);
  EXPECT_FALSE(h.levels().IsPlaying());
}

TEST(NavigationTest, AFailingAnalyticsServiceStillOpensTheFailScreen) {
  MainSceneNavigation h;
  h.TapNamed("PlayButton");
  // Switched on only after play has begun, so it is the reporting of the loss that meets the
  // failing service.
  h.services.failing = true;
  h.CharacterHealth()->FakeDeath();
  EXPECT_TRUE(h.StepUntilShown(h.hub().failScreen.Get(), 10));
}

TEST(NavigationTest, SwitchesStoreTheChoiceAndMuteTheirGroup) {
  // With no `sound` the `muted` value is not looked at; only the stored choice is checked.
  struct Case {
    const char* button;
    std::string_view key;
    int stored;
    const char* sound;  // a sound of the group, or none
    bool muted;
  };
  // Off comes before on in each pair and one harness serves all rows, so the second row proves
  // that the sound comes back and not merely that it was never muted.
  const Case cases[] = {
      {"MusicOffButton", SettingsView::kMusicKey, 0, "MergeBackground", true},
      {"MusicOnButton", SettingsView::kMusicKey, 1, "MergeBackground", false},
      {"SoundOffButton", SettingsView::kSoundKey, 0, "CantGenerate", true},
      {"SoundOnButton", SettingsView::kSoundKey, 1, "CantGenerate", false},
      {"NotificationOffButton", SettingsView::kNotificationsKey, 0, nullptr, false},
      {"NotificationOnButton", SettingsView::kNotificationsKey, 1, nullptr, false},
  };
  MainSceneNavigation h;
  h.TapNamed("SettingsButton");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    h.TapNamed(c.button);
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(h.settings.GetInt(c.key, -1), c.stored);
    if (c.sound) EXPECT_EQ(h.Muted(c.sound), c.muted);
  }
}

TEST(NavigationTest, MusicTurnedOffStaysOffAfterARestart) {
  // A fresh harness with the choice already stored plays the part of a restart. The other fields
  // keep their defaults, so the gear opens the merge view.
  MainSceneNavigation h({.music = 0});
  EXPECT_TRUE(h.Muted("MergeBackground"));
  EXPECT_FALSE(h.Muted("CantGenerate"));
  // Opening the merge view starts its music, and starting it must not bring the volume back.
  h.TapNamed("GearButton");
  EXPECT_TRUE(h.Muted("MergeBackground")) << "it plays unheard";
}

}  // namespace
