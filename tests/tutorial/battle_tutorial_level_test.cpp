// The battle tutorial as the battle builds it from content: on the level that names its
// spawners, watching real spawns out of the object pool and real deaths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/recording_services.h"
#include "battle/battle_fixture.h"
#include "content/shipped_content.h"
#include "tutorial/in_game_tutorial.h"

namespace battle_test {
namespace {

// One level with three spawners, two of them the tutorial's, and a pool of one slime, so
// every spawn hands out the same enemy again.
struct TutorialLevel : BattleFixture {
  enum { Melee, Ranged, Other };
  RecordingServices services;

  explicit TutorialLevel(int storedLevel = 0) {
    settings.SetFloat(LevelManager::kCurrentLevelKey, static_cast<float>(storedLevel));
    services.Install(engine.services());
    content.enemies.templates = {Template("Slime", "Slime1Orange", 1)};
    LevelContent level = OneLevel(50, {Wave(50, {{"Slime", 1, 1}})}, 3);
    level.spawners[Melee].name = "melee";
    level.spawners[Ranged].name = "ranged";
    level.spawners[Other].name = "other";
    level.tutorial = TutorialContent{"melee", "ranged"};
    content.levels.levels = {level, OneLevel(50, {Wave(50, {{"Slime", 1, 1}})})};
    Build();
    for (int i = 0; i < 3; ++i) spawner(0, i).LevelStart();
  }

  /// Spawns the slime out of spawner `from`, kills it and waits until it is back in its pool.
  void SpawnAndKill(int from) {
    ASSERT_TRUE(spawner(0, from).SpawnEnemy("Slime", 1, character()));
    ASSERT_EQ(Idle("Slime"), 0);
    HitEveryEnemy(100000);
    for (int i = 0; i < 600 && Idle("Slime") == 0; ++i) Step();
    ASSERT_EQ(Idle("Slime"), 1) << "back in its pool";
  }

  /// The tutorial steps reported, in order.
  std::vector<std::string> Steps() const {
    std::vector<std::string> kills;
    for (const RecordedEvent& e : services.events)
      for (const AnalyticsParameter& p : e.Extras())
        if (p.name == "progression_2") kills.push_back(std::get<std::string>(p.value));
    return kills;
  }
};

TEST(BattleTutorialLevelTest, APooledEnemyOutOfTheTutorialsSpawnersCountsOnceForEachDeath) {
  TutorialLevel t;
  InGameTutorial* tutorial = t.level(0).GetComponentInChildren<InGameTutorial>(true);
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->meleeSpawner.Get(), &t.spawner(0, TutorialLevel::Melee));
  EXPECT_EQ(tutorial->rangedSpawner.Get(), &t.spawner(0, TutorialLevel::Ranged));
  EXPECT_EQ(t.level(1).GetComponentInChildren<InGameTutorial>(true), nullptr) << "a level without a tutorial";

  for (int i = 0; i < 3; ++i) t.SpawnAndKill(TutorialLevel::Melee);
  t.SpawnAndKill(TutorialLevel::Other);
  t.SpawnAndKill(TutorialLevel::Ranged);
  EXPECT_EQ(t.Steps(), (std::vector<std::string>{"melee_kill", "melee_kill", "melee_kill", "ranged_kill"}));
}

TEST(BattleTutorialLevelTest, TheFirstTouchIsReportedOnlyWhileTheTutorialsLevelIsTheCurrentOne) {
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    TutorialLevel t(stored);
    t.Tap({540, 960});
    EXPECT_EQ(t.Steps(), stored == 0 ? std::vector<std::string>{"first_touch"} : std::vector<std::string>{});
  }
}

TEST(BattleTutorialLevelTest, TheShippedFirstLevelWatchesItsMeleeAndRangedSpawners) {
  const LevelContent& first = ShippedContent().battle.levels.levels.at(0);
  ASSERT_TRUE(first.tutorial);
  EXPECT_EQ(first.tutorial->meleeSpawner, "meleeSpawner");
  EXPECT_EQ(first.tutorial->rangedSpawner, "rangedSpawner");
  for (size_t i = 1; i < ShippedContent().battle.levels.levels.size(); ++i)
    EXPECT_FALSE(ShippedContent().battle.levels.levels[i].tutorial) << "level " << i;
}

}  // namespace
}  // namespace battle_test
