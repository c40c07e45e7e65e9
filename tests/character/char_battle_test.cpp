// Automatic combat: the melee zone's picks, the saber's hits and their charge, the blaster's
// range, sight and magazine, the shots' area damage, and the end of combat at death.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "character/attack_sm.h"
#include "character/blaster.h"
#include "character/enemy_indicator.h"
#include "character/light_saber.h"
#include "character/movement_sm.h"
#include "character/projectile.h"
#include "character_fixture.h"
#include "platform/physics/collider.h"

namespace character_test {
namespace {

Collider* ColliderOf(EnemyBase* enemy) { return enemy->GetComponent<Collider>(); }

TEST(CharBattleTest, TheMeleeZoneTakesTwentyAndTheLaterOfTwoEqualsAndEmptyStartsTheSearch) {
  CharacterFixture h;
  h.Build();
  CharBattle& battle = *h.battle();
  // 21 enemies in reach: the query keeps 20, and only those take part.
  std::vector<MeleeEnemy*> crowd;
  for (int i = 0; i < 21; ++i) crowd.push_back(h.AddEnemy({2.0f - 0.05f * i, 0, 1}));
  std::array<Collider*, CharBattle::kZoneSlots> found{};
  const int count = h.engine.physics().OverlapSphere({}, battle.attackZoneRadius, found, battle.enemyLayer);
  EXPECT_EQ(count, 20);

  // Two at the same distance: the later one in the list wins.
  MeleeEnemy* first = h.AddEnemy({0, 0, 1.5f});
  MeleeEnemy* second = h.AddEnemy({1.5f, 0, 0});
  const std::array<Collider*, 2> pair{ColliderOf(first), ColliderOf(second)};
  battle.AttackTypeDecider(2, pair);
  EXPECT_EQ(battle.ClosestEnemy(), &second->gameObject());
  EXPECT_TRUE(h.control()->IsLocked());
  EXPECT_STREQ(battle.AttackStateName(), "Melee");
  EXPECT_TRUE(h.animator()->GetBool("Swing"));

  // Nothing in reach while standing (and no bullet for the blaster): the lock goes, the
  // saber closes, the search starts.
  battle.UpdateRemainingBullets(0);
  battle.AttackTypeDecider(0, {});
  EXPECT_EQ(battle.ClosestEnemy(), nullptr);
  EXPECT_FALSE(h.control()->IsLocked());
  EXPECT_STREQ(battle.AttackStateName(), "Idle");
  EXPECT_TRUE(battle.RangeSearchRunning());
  ASSERT_NE(battle.Indicator(), nullptr) << "made at the first empty check";
}

TEST(CharBattleTest, TenSaberHitsChargeOneBulletAndAFullMagazineStoresNothing) {
  CharacterFixture h;
  h.Build();
  CharBattle& battle = *h.battle();
  battle.UpdateRemainingBullets(4);
  // Five enemies in front of the hit point, each hit once per swing across both spheres and
  // both hit events.
  std::vector<MeleeEnemy*> enemies;
  for (int i = 0; i < 5; ++i) enemies.push_back(h.AddEnemy({-1.0f + 0.5f * i, 0, 1.5f}));
  auto swing = [&] {
    battle.SwingStartEvent();
    battle.SwingHitEvent();
    battle.SwingLastPointEvent();
    battle.SwingEndEvent();
  };
  swing();
  for (MeleeEnemy* e : enemies) EXPECT_FLOAT_EQ(CharacterFixture::HealthOf(e), 990) << "one hit of 10";
  EXPECT_FLOAT_EQ(battle.RemainingBullets(), 4);
  swing();
  EXPECT_FLOAT_EQ(battle.RemainingBullets(), 5) << "ten hits in single precision";
  EXPECT_FLOAT_EQ(battle.Charger(), 0);
  EXPECT_FALSE(h.hero->GetComponentInChildren<LightSaber>(true)->isActive) << "closed at the last point";

  battle.UpdateRemainingBullets(6);  // full
  swing();
  EXPECT_FLOAT_EQ(battle.Charger(), 0) << "nothing builds up while full";
  battle.UpdateRemainingBullets(5);
  swing();
  EXPECT_NEAR(battle.Charger(), 0.5f, 1e-6);
}

TEST(CharBattleTest, BlasterRangeSightAndMagazine) {
  struct Case {
    const char* name;
    float distance;
    bool wall;
    bool fires;
  };
  for (const Case& c : {Case{"in range at exactly 10", 10, false, true},
                        Case{"out of range at 10.001", 10.001f, false, false},
                        Case{"a wall in front of the nearest", 6, true, false}}) {
    CharacterFixture h;
    h.Build();
    CharBattle& battle = *h.battle();
    h.AddEnemy({c.distance, 0, 0});
    if (c.wall) {
      h.AddWall({3, 0, 0}, {0.5f, 2, 2});
      h.AddEnemy({0, 0, 9});  // farther, in plain sight: still not considered
    }
    battle.RangeSearch();
    EXPECT_EQ(battle.BlasterActive(), c.fires) << c.name;
    EXPECT_STREQ(battle.AttackStateName(), c.fires ? "Ranged" : "Idle") << c.name;
  }
}

TEST(CharBattleTest, TheLastBulletReturnsToIdleAndTheSearchWaitsForACharge) {
  CharacterFixture h;
  h.Build();
  CharBattle& battle = *h.battle();
  MeleeEnemy* enemy = h.AddEnemy({0, 0, 8});
  battle.UpdateRemainingBullets(1);
  battle.RangeSearch();
  ASSERT_STREQ(battle.AttackStateName(), "Ranged");
  battle.BlasterFire();
  EXPECT_FLOAT_EQ(battle.RemainingBullets(), 0);
  EXPECT_STREQ(battle.AttackStateName(), "Idle");
  EXPECT_FALSE(battle.BlasterActive());
  battle.RangeSearch();
  EXPECT_STREQ(battle.AttackStateName(), "Idle") << "no bullet, no blaster";
  // A shot asked for with an empty magazine is not fired.
  battle.BlasterFire();
  EXPECT_FLOAT_EQ(battle.RemainingBullets(), 0);
  // The shot that was fired flies to the enemy and explodes there.
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(CharacterFixture::HealthOf(enemy), 995);
}

TEST(CharBattleTest, RunningPutsTheBlasterAwayAtTheNextEmptyCheck) {
  CharacterFixture h;
  h.Build();
  CharBattle& battle = *h.battle();
  h.AddEnemy({0, 0, 8});
  battle.AttackTypeDecider(0, {});
  battle.RangeSearch();
  ASSERT_TRUE(battle.BlasterActive());
  h.Hold({1, 0});
  battle.AttackTypeDecider(0, {});
  EXPECT_FALSE(battle.BlasterActive());
  EXPECT_FALSE(battle.RangeSearchRunning());
  EXPECT_STREQ(battle.AttackStateName(), "Idle");
}

TEST(CharBattleTest, AShotExplodesOnceAndNeverOnItsShooter) {
  CharacterFixture h;
  h.Build();
  CharBattle& battle = *h.battle();
  // Two side by side in the line of fire touch the shot in the same step.
  MeleeEnemy* left = h.AddEnemy({-0.3f, 0, 6});
  MeleeEnemy* right = h.AddEnemy({0.3f, 0, 6});
  battle.UpdateRemainingBullets(1);
  battle.RangeSearch();
  battle.BlasterFire();
  for (int frame = 0; frame < 120 && CharacterFixture::HealthOf(left) == 1000; ++frame) h.Step();
  EXPECT_FLOAT_EQ(CharacterFixture::HealthOf(left), 995) << "one impact, not two";
  EXPECT_FLOAT_EQ(CharacterFixture::HealthOf(right), 995);
  EXPECT_FLOAT_EQ(h.health()->currentHealth, 100) << "the shooter is never hit";
  h.Step();
  EXPECT_EQ(h.scene().FindObjectOfType<Projectile>(true), nullptr);
}

TEST(CharBattleTest, AShotHurtsEveryEnemyWithinThreeOfItsImpact) {
  CharacterFixture h;
  h.Build();
  // Gaps from the impact to each enemy's side (their movers have radius 0.5).
  struct Case {
    float gap;
    bool hurt;
  };
  const Case cases[] = {{2.9f, true}, {3.0f, true}, {3.1f, false}};
  const Vec3 impact{0, 1, 20};
  std::vector<MeleeEnemy*> enemies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const float angle = 0.8f * static_cast<float>(i);
    const float d = cases[i].gap + 0.5f;
    enemies.push_back(h.AddEnemy({impact.x + d * std::sin(angle), 0, impact.z + d * std::cos(angle)}));
  }
  MeleeEnemy* touched = h.AddEnemy({impact.x, 0, impact.z - 0.5f});
  GameObject* shot = h.scene().Instantiate(h.battle()->blaster->projectileTemplate);
  shot->transform().SetPosition(impact);
  shot->GetComponent<Projectile>()->Fire({0, 0, 1}, LayerBit(kEnemyLayer), 0, 7);
  h.engine.physics().SyncTransforms();
  shot->GetComponent<Projectile>()->OnTriggerEnter(*ColliderOf(touched));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(CharacterFixture::HealthOf(enemies[i]) < 1000, cases[i].hurt) << "gap " << cases[i].gap;
  EXPECT_FLOAT_EQ(CharacterFixture::HealthOf(touched), 993);
  ASSERT_NE(shot->GetComponent<Projectile>()->HitEffect(), nullptr);
  EXPECT_EQ(shot->GetComponent<Projectile>()->HitEffect()->transform().position(), touched->transform().position());
}

TEST(CharBattleTest, DeathEndsCombatAndRemovesTheCombatASecondLater) {
  CharacterFixture h;
  h.Build();
  h.AddEnemy({0, 0, 8});
  h.battle()->AttackTypeDecider(0, {});
  h.health()->GetDamage(1000);
  h.StepSeconds(0.35);
  EXPECT_EQ(h.hero->GetComponent<AttackSM>(), nullptr);
  ASSERT_NE(h.hero->GetComponent<CharBattle>(), nullptr);
  EXPECT_EQ(h.scene().FindObjectOfType<EnemyIndicator>(true), nullptr);
  h.StepSeconds(1);
  EXPECT_EQ(h.hero->GetComponent<CharBattle>(), nullptr);
}

}  // namespace
}  // namespace character_test
