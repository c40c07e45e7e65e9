/*
 * Kills spawned enemies through their damage component and looks at the crystals they leave in the
 * scene. DropTest sets the template's drop chance and starts the level, and KillOne waits until
 * the enemy is back in its pool, so crystals are checked after the whole death has run.
 */
#include "battle/enemy_resource_drop.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_fixture.h"
#include "battle/collectable_base.h"
#include "character/collectable.h"

namespace battle_test {
namespace {

struct DropTest : BattleFixture {
  explicit DropTest(float dropChance) {
    content.enemies.templates = {Template("Slime", "Slime1Orange", 3)};
    content.enemies.templates[0].crystalDropChance = dropChance;
    content.levels.levels = {OneLevel(9, {Wave(9, {{"Slime", 1, 1}})})};
    Build();
    spawner().LevelStart();
    levels().StartLevel();
  }
  /// The enemy, back in its pool where it died.
  GameObject* KillOne() {
    spawner().SpawnEnemy("Slime", 1, character());
    EnemyBase* enemy = levels().GetEnemyList().back();
    // 1000 is far more than a level 1 enemy's health, and the half second that follows covers the
    // delay before its death.
    enemy->GetComponent<Damageable>()->GetDamage(1000);
    StepSeconds(0.5);
    return &enemy->gameObject();
  }
  // Inactive crystals are included, so one that is merely hidden still counts as present.
  std::vector<Collectable*> Crystals() { return scene().FindObjectsOfType<Collectable>(true); }
};

TEST(EnemyResourceDropTest, AKillDropsACrystalByTheTemplatesChance) {
  struct Case {
    float chance;
    size_t crystals;
  };
  // Chances of 1 and 0 make the result certain: three kills leave three crystals or none, with no
  // dependence on the random seed.
  for (const Case c : {Case{1, 3}, Case{0, 0}}) {
    SCOPED_TRACE(c.chance);
    DropTest t(c.chance);
    for (int i = 0; i < 3; ++i) t.KillOne();
    EXPECT_EQ(t.Crystals().size(), c.crystals);
    EXPECT_EQ(t.levels().GetTotalDeadEnemy(), 3);
  }
}

TEST(EnemyResourceDropTest, TheCrystalLiesWhereTheEnemyDiedAndCountsFiveWhenCollected) {
  DropTest t(1);
  GameObject* enemy = t.KillOne();
  ASSERT_FALSE(enemy->activeSelf());
  ASSERT_EQ(t.Crystals().size(), 1u);
  Collectable* crystal = t.Crystals().front();
  EXPECT_EQ(crystal->transform().parent(), nullptr) << "not inside the pooled enemy";
  EXPECT_NEAR(Vec3::Distance(crystal->transform().position(), enemy->transform().position()), 0, 1e-4f);
  EXPECT_EQ(crystal->Amount(), EnemyResourceDrop::kCrystalAmount);
  EXPECT_EQ(crystal->ResourceName(), "crystal");
  crystal->StartCollect();
  EXPECT_FLOAT_EQ(t.levels().GetTotalResourceAmount(), 5);
}

TEST(EnemyResourceDropTest, CrystalsLeftLyingAreGoneWhenALevelIsLoaded) {
  DropTest t(1);
  t.KillOne();
  t.KillOne();
  ASSERT_EQ(t.Crystals().size(), 2u);
  t.levels().LoadLevel(0);
  // The leftovers are looked for after a frame has passed, once their removal has taken effect.
  t.Step();
  EXPECT_TRUE(t.Crystals().empty());
  EXPECT_FLOAT_EQ(t.levels().GetTotalResourceAmount(), 0) << "removed, not collected";
}

}  // namespace
}  // namespace battle_test
