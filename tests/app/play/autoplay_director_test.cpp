// --autoplay over the whole game: the shipped main scene played by the autoplay director on a
// clock that follows the simulation, for a player who has finished the merge tutorial.
#include <gtest/gtest.h>

#include <string>

#include "app/play/autoplay_director.h"
#include "app/scenes/main_scene.h"
#include "battle/health_system.h"
#include "battle/damageable.h"
#include "battle/level_manager.h"
#include "content/shipped_content.h"
#include "harness.h"
#include "merge/energy_manager.h"
#include "platform/core/log.h"
#include "tasks/merge_system.h"
#include "ui/merge_view.h"

namespace {

class AutoplayDirectorTest : public ::testing::Test {
 protected:
  /// A first start, or the level reached and the energy left by an earlier session.
  void Start(std::optional<int> storedLevel = {}, std::optional<int> energy = {}) {
    h.clock.SetFollowsSimulation(true);
    h.settings.SetInt(MergeSystem::kMergeTutorialKey, 1);
    if (storedLevel) h.settings.SetFloat(LevelManager::kCurrentLevelKey, static_cast<float>(*storedLevel));
    if (energy) h.settings.SetInt(EnergyManager::kTotalEnergyKey, *energy);
    h.engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                               [this](Scene& scene) { made = BuildMainScene(scene, content); });
    h.engine.scenes().LoadNow(MainScene::kName);
  }

  /// Plays until `done` or `seconds` have passed; false when time ran out.
  template <typename Done>
  bool PlayUntil(double seconds, Done done) {
    const double end = h.engine.time().unscaledTime + seconds;
    while (h.engine.time().unscaledTime < end) {
      QueueDueInput(director, h.engine);
      h.Step();
      if (done()) return true;
    }
    return false;
  }

  bool Logged(const std::string& text) const { return log.HasInfo(text); }
  LevelManager& levels() { return *made.battle.levelManager; }

  Harness h;
  LogCapture log;
  GameContent content = ShippedContent();
  MainSceneObjects made;
  AutoplayDirector director;
};

TEST_F(AutoplayDirectorTest, AFirstStartPlaysTheFreeLevelClaimsItAndOpensTheBoard) {
  Start();
  ASSERT_TRUE(PlayUntil(180, [&] { return made.mergeView->gameObject().activeInHierarchy(); }))
      << "the board opened";
  EXPECT_TRUE(Logged("Autoplay: play level 0"));
  EXPECT_TRUE(Logged("Autoplay: claim the rewards of level 0"));
  ASSERT_EQ(director.Battle().Outcomes().size(), 1u);
  EXPECT_TRUE(director.Battle().Outcomes()[0].won);
  EXPECT_EQ(levels().currentLevel, 1);
  Json state = Json::object();
  director.ReportState(state);
  EXPECT_EQ(state["director"]["levelsWon"], 1);
  EXPECT_EQ(state["director"]["doing"], "merging");
  EXPECT_TRUE(state.contains("autoplay") && state.contains("battleAutoplay"));
}

TEST_F(AutoplayDirectorTest, ALostLevelIsLeftByTheFailScreenAndPlayedAgain) {
  Start();
  ASSERT_TRUE(PlayUntil(30, [&] { return Logged("Autoplay: battle: level 0 started"); }));
  levels().GetMainChar()->GetComponent<Damageable>()->GetDamage(100000);
  ASSERT_TRUE(PlayUntil(60, [&] { return Logged("Autoplay: leave level 0 to play it again"); }));
  // The free level has no board before it: straight back in.
  ASSERT_TRUE(PlayUntil(120, [&] { return director.LevelsWon() == 1; })) << "won the second time";
  ASSERT_EQ(director.Battle().Outcomes().size(), 2u);
  EXPECT_FALSE(director.Battle().Outcomes()[0].won);
  EXPECT_EQ(director.Battle().Outcomes()[1].level, 0);
}

// Five energy a level, and they come back one at a time: the board does not get them.
TEST_F(AutoplayDirectorTest, WithTooLittleEnergyItWaitsOnTheMainMenuUntilALevelIsPaidFor) {
  Start(3, 2);
  ASSERT_TRUE(PlayUntil(10, [&] { return Logged("Autoplay: wait on the main menu for the energy of level 3"); }));
  EXPECT_FALSE(PlayUntil(120, [&] { return made.mergeView->gameObject().activeInHierarchy(); }))
      << "stayed on the main menu";
  ASSERT_TRUE(PlayUntil(300, [&] { return Logged("Autoplay: play level 3"); }));
  EXPECT_TRUE(levels().IsPlaying() || director.Battle().Outcomes().size() == 1u);
}

}  // namespace
