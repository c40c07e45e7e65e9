#include "battle/dummy_spawner_controller.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace battle_test {
namespace {

// Two enemy pools, one of them with a single copy, and a test spawner over the level's
// spawner, which lists both pools on its first frame.
struct DummyTest : BattleFixture {
  DummySpawnerController* controller = nullptr;
  explicit DummyTest(int minCount = 1, int maxCount = 2) {
    content.enemies.templates = {Template("Slime", "Slime1Orange", 1), Template("Punk", "Punk3RedMelee", 3)};
    content.levels.levels = {OneLevel(1, {Wave(1, {{"Slime", 1, 1}})})};
    Build();
    Scene::BuildScope build(scene());
    controller = scene().CreateObject("Dummy")->AddComponent<DummySpawnerController>();
    controller->SetSpawner(&spawner());
    controller->minEnemyCount = minCount;
    controller->maxEnemyCount = maxCount;
    controller->minTime = controller->maxTime = 0.1f;
  }
};

TEST(DummySpawnerControllerTest, EveryPoolWithAnIdleCopyGetsABurstOneFrameApart) {
  DummyTest t;
  EXPECT_EQ(t.spawner().enemyTypes, (std::vector<std::string>{"Slime", "Punk"}));
  t.StepSeconds(0.5);
  EXPECT_EQ(t.Idle("Slime"), 1);
  t.Step(3);
  EXPECT_EQ(t.Idle("Slime"), 0);
  EXPECT_EQ(t.Idle("Punk"), 2);
}

TEST(DummySpawnerControllerTest, ATagWithAnEmptyQueueIsSkipped) {
  DummyTest t;
  // The one slime is out already; its pool is skipped, not grown.
  t.spawner().SpawnMultipleEnemy("Slime", 1);
  ASSERT_EQ(t.Idle("Slime"), 0);
  t.StepSeconds(0.6);
  EXPECT_EQ(t.Idle("Slime"), 0);
  EXPECT_EQ(t.pooler().GetPool("Slime")->size(), 0u);
  EXPECT_EQ(t.Idle("Punk"), 2);
}

TEST(DummySpawnerControllerTest, ABurstLargerThanTheIdleCopiesGrowsThePool) {
  DummyTest t(3, 3);
  t.StepSeconds(0.6);
  // One idle slime, a burst of three: the pool made one more batch of one, twice.
  EXPECT_EQ(t.Idle("Slime"), 0);
  EXPECT_EQ(t.Idle("Punk"), 0);
  int slimesOut = 0;
  for (EnemyBase* enemy : t.levels().GetEnemyList()) slimesOut += enemy->enemyTag == "Slime";
  EXPECT_EQ(slimesOut, 3);
}

TEST(DummySpawnerControllerTest, ASecondControllerRemovesItsObject) {
  DummyTest t;
  t.scene().CreateObject("Second")->AddComponent<DummySpawnerController>();
  t.Step();
  EXPECT_EQ(DummySpawnerController::Instance(), t.controller);
  EXPECT_EQ(t.scene().Find("Second"), nullptr);
}

TEST(DummySpawnerControllerTest, ActiveEnemiesAreListedOnce) {
  DummyTest t;
  EnemyBase* enemy = t.pooler().SpawnFromPool("Punk", {}, {})->GetComponent<EnemyBase>();
  t.controller->AddEnemy(enemy);
  t.controller->AddEnemy(enemy);
  EXPECT_EQ(t.controller->GetActiveEnemies().size(), 1u);
  t.controller->RemoveEnemy(enemy);
  t.controller->RemoveEnemy(enemy);
  EXPECT_TRUE(t.controller->GetActiveEnemies().empty());
}

}  // namespace
}  // namespace battle_test
