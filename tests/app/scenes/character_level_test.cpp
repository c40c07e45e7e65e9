// The shipped character in level 1 of the main scene, standing still: spawned enemies brought
// into its reach fall to the saber, ten saber hits charge a bullet, and with nothing left in
// reach the bullet goes to the nearest enemy in sight.

#include <gtest/gtest.h>

#include <vector>

#include "app/scenes/main_scene.h"
#include "battle/enemy_base.h"
#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "character/char_battle.h"
#include "character/main_char.h"
#include "content/shipped_content.h"
#include "harness.h"
#include "platform/core/log.h"

namespace {

TEST(CharacterLevelTest, StandingStillTheSaberKillsChargesABulletAndTheBlasterFiresIt) {
  Harness h;
  LogCapture log;
  GameContent content = ShippedContent();
  MainSceneObjects made;
  h.settings.SetFloat(LevelManager::kCurrentLevelKey, 1);
  h.engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                             [&](Scene& scene) { made = BuildMainScene(scene, content); });
  h.engine.scenes().LoadNow(MainScene::kName);
  h.Step();
  LevelManager& levels = *made.battle.levelManager;
  EXPECT_FALSE(log.HasWarning("Main Char Comp Missing"));
  GameObject* hero = levels.GetMainChar();
  ASSERT_NE(hero, nullptr);
  CharBattle& battle = *hero->GetComponent<CharBattle>();
  EXPECT_FLOAT_EQ(battle.MagazineCapacity(), content.merge.board.baseStats.blasterCapacity);
  const Vec3 standing = hero->transform().position();
  h.Step();  // the character's own first frame fills its magazine
  hero->GetComponent<MainChar>()->UpdateRemainingBullets(0);

  // Every enemy that spawns is brought right in front of the character.
  levels.StartLevel();
  int saberKills = 0;
  std::vector<EnemyBase*> brought;
  levels.OnEnemyDeath.Subscribe([&] { ++saberKills; });
  for (int frame = 0; frame < 60 * 60 && battle.RemainingBullets() < 1; ++frame) {
    for (EnemyBase* enemy : levels.GetEnemyList()) {
      if (std::find(brought.begin(), brought.end(), enemy) != brought.end()) continue;
      brought.push_back(enemy);
      enemy->transform().SetPosition(standing + Vec3{0.3f * static_cast<float>(brought.size() % 3), 0, 1.6f});
    }
    h.Step();
  }
  EXPECT_GE(saberKills, 1) << "the saber killed";
  ASSERT_FLOAT_EQ(battle.RemainingBullets(), 1) << "ten hits charged a bullet";

  // Nothing in reach any more: the nearest enemy in sight, 8 units away, takes the shot.
  EnemyBase* target = nullptr;
  for (EnemyBase* enemy : levels.GetEnemyList())
    if (enemy->GetComponent<HealthSystem>()->currentHealth > 0 && !target) target = enemy;
  if (!target) {
    for (int frame = 0; frame < 60 * 30 && levels.GetEnemyList().empty(); ++frame) h.Step();
    ASSERT_FALSE(levels.GetEnemyList().empty());
    target = levels.GetEnemyList().front();
  }
  for (EnemyBase* enemy : levels.GetEnemyList())
    enemy->transform().SetPosition(standing + Vec3{enemy == target ? 0.0f : 12.0f, 0, enemy == target ? 8.0f : 12.0f});
  const float before = target->GetComponent<HealthSystem>()->currentHealth;
  for (int frame = 0; frame < 60 * 3 && battle.RemainingBullets() > 0; ++frame) h.Step();
  EXPECT_FLOAT_EQ(battle.RemainingBullets(), 0) << "fired";
  h.StepSeconds(1);
  EXPECT_LT(target->GetComponent<HealthSystem>()->currentHealth, before) << "hit by the shot";
  EXPECT_NEAR(Vec3::Distance(hero->transform().position(), standing), 0, 1e-3) << "stood still";

  // The state snapshot tells the character's magazine and both machines' states.
  Json state = Json::object();
  levels.ReportState(state);
  const Json& character = state["character"];
  EXPECT_EQ(character["bullets"], 0);
  EXPECT_EQ(character["capacity"], battle.MagazineCapacity());
  EXPECT_EQ(character["movementState"], "Idle");
  EXPECT_EQ(character["attackState"], battle.AttackStateName());
}

}  // namespace
