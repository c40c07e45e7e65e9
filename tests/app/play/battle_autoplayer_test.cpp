// The battle autoplayer's finger on the on-screen joystick, fed to the engine the way the
// game loop feeds it, and what it logs and keeps of each battle; then shipped level 1
// played to its end from its start by it.
#include <gtest/gtest.h>

#include <string>

#include "app/play/battle_autoplayer.h"
#include "app/play/battle_trial.h"
#include "battle/battle_fixture.h"
#include "content/shipped_content.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "temp_dir.h"

namespace {
using namespace battle_test;

class BattleAutoplayerTest : public ::testing::Test {
 protected:
  BattleAutoplayerTest() {
    f.content.enemies.templates = {Template("Slime", "Slime1Orange")};
    f.content.levels.levels = {OneLevel(1, {Wave(1, {{"Slime", 1, 1}})})};
    // The level's spawner refuses while the character is anywhere near: the test places
    // the enemies.
    f.content.levels.levels[0].spawners[0].charCheckRange = 100;
    f.Build();
    // A base of half-size 150 at (540, 1500).
    GameObject* base = f.scene().CreateObject("Joystick");
    base->transform().localPosition = {540, 1500, 0};
    base->AddComponent<RectTransform>()->size = {300, 300};
    base->AddComponent<Image>();
    stick = base->AddComponent<Joystick>();
    f.levels().joystick = stick;
    f.made.provider->joystick = stick;
  }

  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      QueueDueInput(player, f.engine);
      f.Step();
    }
  }

  BattleFixture f;
  Joystick* stick = nullptr;
  BattleAutoplayer player;
};

TEST_F(BattleAutoplayerTest, LeavesTheStickAloneUntilALevelIsPlayed) {
  f.pooler().SpawnFromPool("Slime", {0, 0, 8}, Quat{});
  Play(10);
  EXPECT_FALSE(stick->IsHeld());
  EXPECT_TRUE(player.Outcomes().empty());
}

TEST_F(BattleAutoplayerTest, PushesTheStickTowardItsIntentAndLetsGoWithNothingToDo) {
  f.levels().StartLevel();
  GameObject* slime = f.pooler().SpawnFromPool("Slime", {0, 0, 8}, Quat{});
  Play(2);
  EXPECT_TRUE(f.log.HasInfo("Autoplay: battle: level 0 started"));
  EXPECT_TRUE(f.log.HasInfo("Autoplay: battle: chase Slime"));
  ASSERT_TRUE(stick->IsHeld()) << "pressed within the base";
  EXPECT_NEAR(stick->Direction().x, 0, 1e-3f);
  EXPECT_NEAR(stick->Direction().y, BattleAutoplayer::kPush, 1e-3f) << "up the screen is ahead on the ground";

  // The enemy goes round to the character's right: the finger follows (the enemy walks on
  // meanwhile, a little off the line).
  slime->transform().SetPosition({8, 0, 0});
  Play(8);
  EXPECT_NEAR(stick->Direction().x, BattleAutoplayer::kPush, 0.01f);
  EXPECT_NEAR(stick->Direction().y, 0, 0.05f);

  // Nothing left, standing on the spawn point: the finger lifts.
  slime->GetComponent<EnemyBase>()->DirectlyReturnToPool();
  Play(8);
  EXPECT_FALSE(stick->IsHeld());
  EXPECT_EQ(stick->Direction(), (Vec2{}));
  EXPECT_TRUE(f.log.HasInfo("Autoplay: battle: stand"));
  const Json report = player.Report();
  EXPECT_EQ(report["intent"], "idle");
  EXPECT_EQ(report["moves"]["chase"], 1) << "one intent, however long it was held";
}

TEST_F(BattleAutoplayerTest, KeepsHowEachBattleEnded) {
  f.levels().StartLevel();
  Play(2);
  f.character()->GetComponent<Damageable>()->GetDamage(1000);
  f.StepSeconds(1);
  Play(2);
  ASSERT_EQ(player.Outcomes().size(), 1u);
  const BattleOutcome& lost = player.Outcomes()[0];
  EXPECT_FALSE(lost.won);
  EXPECT_EQ(lost.level, 0);
  EXPECT_EQ(lost.health, 0);
  EXPECT_GT(lost.seconds, 0.9);
  EXPECT_FALSE(stick->IsHeld());
  EXPECT_EQ(player.Report()["battles"][0]["won"], false);
}

// The level the battle tutorial leads to must be won by a player who steers as sensibly.
class ShippedLevelOneTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(ShippedLevelOneTest, IsWonAtBaseStats) {
  TempDir dir;
  BattleTrialSetup setup;
  setup.level = 1;
  setup.seed = GetParam();
  setup.stats = ShippedContent().merge.board.baseStats;
  setup.dataFolder = dir.path / "data";
  const BattleTrialResult result = RunBattleTrial(ShippedContent(), setup);
  EXPECT_TRUE(result.won);
  EXPECT_EQ(result.kills, result.killTarget);
  EXPECT_GT(result.health, 0);
  EXPECT_GT(result.moves.count("kite"), 0u) << "it had to keep away";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShippedLevelOneTest, ::testing::Values(1, 2, 3));

}  // namespace
