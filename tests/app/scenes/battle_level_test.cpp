// Level 1 of the shipped content played in the main scene: the character stands
// still while a test input kills whatever spawns, until the level is won; the rewards
// reach the item stack and Board.data, the next level is stored and the win is reported.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/main_scene.h"
#include "battle/damageable.h"
#include "battle/enemy_base.h"
#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "content/shipped_content.h"
#include "harness.h"
#include "merge/item_stack.h"
#include "merge/merge_item.h"
#include "platform/io/save_obj.h"

namespace {

// Builds the main scene over the shipped content with a chosen level stored. The scene builder
// captures this object and fills `made` when the scene loads, so the object has to stay in place
// while its engine can still load the scene.
struct BattleInMainScene : Harness {
  GameContent content = ShippedContent();
  MainSceneObjects made;

  explicit BattleInMainScene(int storedLevel) {
    // Stored before the scene is loaded, so that the level manager finds it when it comes up.
    settings.SetFloat(LevelManager::kCurrentLevelKey, static_cast<float>(storedLevel));
    engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                             [this](Scene& scene) { made = BuildMainScene(scene, content); });
    engine.scenes().LoadNow(MainScene::kName);
    Step();
  }
  LevelManager& levels() { return *made.battle.levelManager; }
};

// Gives name and level joined, as "Rock2" for a level 2 Rock, in stack order with the top first.
// Empty references are skipped.
std::vector<std::string> StackNames(const ItemStack& stack) {
  std::vector<std::string> names;
  for (const Ref<MergeItem>& item : stack.itemStack)
    if (item) names.push_back(item->GetItemBase()->mergeItemName + std::to_string(item->GetItemBase()->level));
  return names;
}

TEST(BattleLevelTest, LevelOneIsWonByKillingWhatSpawnsAndPaysIntoTheMergeBoard) {
  BattleInMainScene h(1);
  LevelManager& levels = h.levels();
  ASSERT_EQ(levels.currentLevel, 1);
  ASSERT_NE(levels.GetMainChar(), nullptr);
  const Vec3 standing = levels.GetMainChar()->transform().position();
  // Taken before the fight, because the stack may already hold items and the rewards are expected
  // on top of them.
  const std::vector<std::string> stackBefore = StackNames(*h.made.stack);
  int completions = 0;
  levels.OnLevelCompleted.Subscribe([&] { ++completions; });

  levels.StartLevel();
  int kills = 0;
  // The limit of 7200 frames makes a level that never completes fail at the assertion below
  // instead of looping for ever.
  for (int frame = 0; frame < 60 * 120 && completions == 0; ++frame) {
    // A copy, so a kill that changes the manager's own list can't disturb this loop.
    const std::vector<EnemyBase*> out = levels.GetEnemyList();
    for (EnemyBase* enemy : out)
      if (enemy->GetComponent<HealthSystem>()->currentHealth > 0) {
        // Meant to kill in one blow: each blow counts as a kill, so an enemy that survived would
        // be counted again next frame and push the total past the target. The health check above
        // keeps the dead from being counted twice.
        enemy->GetComponent<Damageable>()->GetDamage(1000);
        ++kills;
      }
    h.Step();
  }
  ASSERT_EQ(completions, 1);
  // The list is indexed by level number, so level 1 is at index 1.
  const LevelContent& levelOne = h.content.battle.levels.levels[1];
  EXPECT_EQ(kills, levelOne.maxEnemyCount) << "the kill target of level 1";
  EXPECT_EQ(levels.GetMainChar()->transform().position(), standing);
  EXPECT_EQ(levels.GetTotalDeadEnemy(), 0) << "reset at completion";

  // The reward item, then the chest, on top of what the stack held (pushed in that order).
  ASSERT_EQ(levelOne.rewardItems.size(), 1u);
  ASSERT_EQ(levelOne.chests.size(), 1u);
  auto name = [](const MergeItemBase& item) { return item.mergeItemName + std::to_string(item.level); };
  std::vector<std::string> expected = {name(*levelOne.chests[0].itemBase), name(*levelOne.rewardItems[0])};
  // With A1 on the stack beforehand, the expected order is chest, reward, A1.
  expected.insert(expected.end(), stackBefore.begin(), stackBefore.end());
  EXPECT_EQ(StackNames(*h.made.stack), expected);
  const std::optional<std::string> board = h.storage.ReadAll("Board.data");
  ASSERT_TRUE(board);
  // Searching with the quotes included keeps a longer name that merely contains this one from
  // matching.
  EXPECT_NE(board->find("\"" + levelOne.chests[0].itemBase->mergeItemName + "\""), std::string::npos) << *board;
  EXPECT_NE(board->find("\"" + levelOne.rewardItems[0]->mergeItemName + "\""), std::string::npos);

  const std::optional<std::string> settingsText = h.storage.ReadAll("settings.json");
  ASSERT_TRUE(settingsText);
  // The level is stored as a float, hence 2.0 in the text.
  EXPECT_NE(settingsText->find("\"CurrentLevel\":2.0"), std::string::npos) << *settingsText;
  EXPECT_EQ(levels.currentLevel, 1) << "the level number itself moves on at the claim";

  const std::optional<std::string> analytics = h.storage.ReadAll("analytics.jsonl");
  ASSERT_TRUE(analytics);
  const size_t line = analytics->find("ProgressionEvent");
  ASSERT_NE(line, std::string::npos) << *analytics;
  // Cuts from the first ProgressionEvent to the end of its line, so the three parts must belong to
  // one event. Without a newline, substr simply runs to the end of the text.
  const std::string event = analytics->substr(line, analytics->find('\n', line) - line);
  for (const char* part : {"\"InGame\"", "\"Level1\"", "\"Complete\""})
    EXPECT_NE(event.find(part), std::string::npos) << part << " in " << event;
}

}  // namespace
