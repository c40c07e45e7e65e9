/*
 * Checks how a spawner turns a tag, a level and a target into a pooled enemy with scaled stats, a
 * position and a target, and when it refuses to. SpawnerTest builds one level from the given
 * templates and normally opens the spawner at once; a test of the closed state passes false for
 * start. Small pools let a test return an enemy and get the same copy again, which shows what is
 * renewed on reuse and what is kept. Warnings are read from the captured log.
 */
#include "battle/enemy_spawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/enemy_of_kind.h"
#include "battle/melee_enemy.h"
#include "battle/range_enemy.h"

namespace battle_test {
namespace {

// One level whose waves hold plenty, over the given templates; the level is started, so
// its spawners accept spawns.
struct SpawnerTest : BattleFixture {
  // The level's wave names the first template, so the list must not be empty.
  explicit SpawnerTest(std::vector<EnemyTemplate> templates, bool start = true) {
    content.enemies.templates = std::move(templates);
    content.levels.levels.push_back(
        OneLevel(50, {Wave(50, {{content.enemies.templates.front().name, 1, 1}})}));
    Build();
    if (start) spawner().LevelStart();
  }
  GameObject* Spawn(const std::string& tag, int level) { return Spawn(tag, level, character()); }
  // Gives null when the spawner refuses and also when it accepts but the enemy list did not grow,
  // so a non-null result is the newly added enemy and never an older one.
  GameObject* Spawn(const std::string& tag, int level, GameObject* target) {
    int before = static_cast<int>(levels().GetEnemyList().size());
    if (!spawner().SpawnEnemy(tag, level, target)) return nullptr;
    return levels().GetEnemyList().size() > static_cast<size_t>(before) ? &levels().GetEnemyList().back()->gameObject()
                                                                         : nullptr;
  }
};

EnemyTemplate Plain(const std::string& name, const char* base, EnemyParameter parameters) {
  EnemyTemplate t = Template(name, base);
  t.parameters = parameters;
  return t;
}

// The fourth to sixth values are the quadratic, linear and constant parts of health. At level 3
// that is 5 * 9 + 20 * 3 + 40 = 145. The last two are the strike delay and the walking speed.
const EnemyParameter kBrute{0.5f, 2, 4, 5, 20, 40, 1.5f, 2};

TEST(EnemySpawnerTest, KindsAreScaledByTheirFormulaIntoHealthAndTheRangedFields) {
  SpawnerTest t({Template("Demon", "DemonOrangeMelee"), Template("Punk", "PunkRedRange")});
  GameObject* demon = t.Spawn("Demon", 4);
  ASSERT_NE(demon, nullptr);
  // The four values are health, damage, attack speed and movement speed, in the order that the
  // ranged enemy's separate fields confirm below.
  EXPECT_EQ(demon->GetComponent<EnemyBase>()->enemyStats, (EnemyStats{2020, 30, 4, 4}));
  EXPECT_EQ(demon->GetComponent<HealthSystem>()->maxHealth, 2020);
  EXPECT_EQ(demon->GetComponent<HealthSystem>()->currentHealth, 2020);
  GameObject* punk = t.Spawn("Punk", 3);
  ASSERT_NE(punk, nullptr);
  RangeEnemy* range = punk->GetComponent<RangeEnemy>();
  EXPECT_EQ(range->enemyStats, (EnemyStats{400, 24, 2, 2.75f}));
  EXPECT_EQ(range->damage, 24);
  EXPECT_EQ(range->attackSpeed, 2);
  EXPECT_EQ(range->speed, 2.75f);
  EXPECT_EQ(range->GetTarget(), t.character());
  EXPECT_EQ(range->KindName(), "PunkRedRange");
}

TEST(EnemySpawnerTest, APlainBaseTakesItsParameterRowAndTheQuadraticFormula) {
  SpawnerTest t({Plain("Brute", EnemyTemplate::kPlainMelee, kBrute)});
  GameObject* brute = t.Spawn("Brute", 3);
  ASSERT_NE(brute, nullptr);
  EXPECT_EQ(brute->GetComponent<MeleeEnemy>()->enemyStats, PlainEnemyStats(kBrute, 3));
  EXPECT_EQ(brute->GetComponent<HealthSystem>()->maxHealth, 40 + (20 * 3 + 5 * 9));
  EXPECT_TRUE(t.log.Warnings().empty()) << ::testing::PrintToString(t.log.Warnings());
}

TEST(EnemySpawnerTest, WithoutTheParameterTableTheEnemyKeepsThePreviousStats) {
  SpawnerTest t({Plain("Brute", EnemyTemplate::kPlainMelee, kBrute)});
  GameObject* brute = t.Spawn("Brute", 3);
  const EnemyStats first = brute->GetComponent<MeleeEnemy>()->enemyStats;
  brute->GetComponent<EnemyBase>()->DirectlyReturnToPool();
  // Takes the whole table away after the first spawn, so the enemy has earlier stats to fall back
  // on.
  t.made.provider->enemyParameters.reset();
  t.log.Clear();
  // The pool hands the returned copy out last; take the others first.
  for (int i = 0; i < 4; ++i) t.Spawn("Brute", 1);
  // Level 7 would give 5 * 49 + 20 * 7 + 40 = 425 health, against 145 at level 3, so any rescaling
  // would show in the comparison.
  GameObject* again = t.Spawn("Brute", 7);
  ASSERT_EQ(again, brute);
  EXPECT_EQ(again->GetComponent<MeleeEnemy>()->enemyStats, first);
  EXPECT_EQ(t.log.Warnings().back(), "Attach enemy parameters to Manager Provider!!!!");
}

TEST(EnemySpawnerTest, WithoutARowTheEnemyWarnsAndIsScaledByTheParametersItHas) {
  EnemyTemplate custom = Template("Custom", EnemyTemplate::kPlainMelee);
  SpawnerTest t({custom});
  MeleeEnemy* first = nullptr;
  GameObject* go = t.Spawn("Custom", 2);
  ASSERT_NE(go, nullptr);
  first = go->GetComponent<MeleeEnemy>();
  EXPECT_EQ(t.log.Warnings(), std::vector<std::string>{"There is no enemy parameter for this enemy template"});
  // No row was ever assigned to this copy, so the parameters it has are the default ones, and the
  // level 2 formula runs on those.
  EXPECT_EQ(first->enemyStats, PlainEnemyStats(EnemyParameter{}, 2));
}

TEST(EnemySpawnerTest, TheCharacterExactlyAtTheRangeIsAllowedAndCloserIsRefused) {
  SpawnerTest t({Template("Slime", "Slime1Orange")});
  GameObject* target = t.scene().CreateObject("Target");
  // The spawner stands at z = 15, so a target at 3 is exactly 12 away. The second position, 3.01,
  // leaves 11.99 and falls just inside the forbidden range.
  target->transform().SetPosition({0, 0, 15 - 12});
  EXPECT_NE(t.Spawn("Slime", 1, target), nullptr);
  // Counted after the accepted spawn, so just the refused one could change it.
  const int idle = t.Idle("Slime");
  target->transform().SetPosition({0, 0, 15 - 11.99f});
  EXPECT_FALSE(t.spawner().SpawnEnemy("Slime", 1, target));
  EXPECT_EQ(t.Idle("Slime"), idle) << "nothing was taken from the pool";
}

TEST(EnemySpawnerTest, EnemiesStandOnTheGroundInsideTheArea) {
  SpawnerTest t({Template("Slime", "Slime1Orange", 20)});
  EnemySpawner& spawner = t.spawner();
  // The spawner hangs 5 above the ground, yet the enemies must appear at height 0. Even with the
  // area's depth of 1 they stay at least 19 from the character, clear of the minimum range.
  spawner.transform().SetPosition({2, 5, 20});
  // A point area puts every enemy right under the spawner.
  EXPECT_EQ(t.Spawn("Slime", 1)->transform().position(), (Vec3{2, 0, 20}));
  spawner.AreaX = 3;
  spawner.AreaZ = 1;
  // A second generator with the same seed repeats the engine's draws and predicts each position.
  // This holds as long as a spawn draws x and z and nothing else; another draw in between would
  // shift all later positions.
  Random replay(99);
  t.engine.random().Seed(99);
  for (int i = 0; i < 10; ++i) {
    const Vec3 at = t.Spawn("Slime", 1)->transform().position();
    // x is drawn before z.
    const float x = 2 + replay.Range(-3.0f, 3.0f);
    const float z = 20 + replay.Range(-1.0f, 1.0f);
    EXPECT_EQ(at, (Vec3{x, 0, z}));
  }
}

TEST(EnemySpawnerTest, AFreshSpawnerRefusesUntilTheLevelStartsAndEachOutcomeTakesOneSubscription) {
  SpawnerTest t({Template("Slime", "Slime1Orange")}, false);
  EnemySpawner& spawner = t.spawner();
  EXPECT_TRUE(spawner.isLevelCompleted);
  EXPECT_FALSE(spawner.SpawnEnemy("Slime", 1, t.character()));
  // The pooled enemies' two and the pooled shots' one stay as they are throughout.
  const int enemies = static_cast<int>(t.pooler().GetPool("Slime")->size()) * 2 +
                      static_cast<int>(t.pooler().GetPool("Projectile")->size());
  // Woken and enabled: subscribed twice.
  EXPECT_EQ(t.levels().OnLevelCompleted.SubscriberCount(), enemies + 2);
  t.levels().StartLevel();
  EXPECT_FALSE(spawner.isLevelCompleted);
  EXPECT_TRUE(spawner.SpawnEnemy("Slime", 1, t.character()));
  // Both subscriptions hear the one completion, and each takes itself off.
  t.levels().OnLevelCompleted.Raise();
  EXPECT_TRUE(spawner.isLevelCompleted);
  EXPECT_EQ(t.levels().OnLevelCompleted.SubscriberCount(), enemies);
  // The level shown again subscribes it once more.
  spawner.gameObject().SetActive(false);
  spawner.gameObject().SetActive(true);
  EXPECT_EQ(t.levels().OnLevelCompleted.SubscriberCount(), enemies + 1);
  // Opened anew first, so that the refusal below comes from the failure and not from the
  // completion above.
  spawner.LevelStart();
  t.levels().OnLevelFailed.Raise();
  EXPECT_TRUE(spawner.isLevelFailed);
  EXPECT_FALSE(spawner.SpawnEnemy("Slime", 1, t.character()));
}

TEST(EnemySpawnerTest, AReusedEnemyComesBackWithFullHealthAtItsNewLevel) {
  SpawnerTest t({Template("Slime", "Slime1Orange", 1)});
  GameObject* slime = t.Spawn("Slime", 1);
  slime->GetComponent<Damageable>()->GetDamage(25);
  // Level 1 gives this kind 40 health, and 40 - 25 = 15. Level 3 gives 80, so both the damage and
  // the old maximum must be gone after reuse.
  EXPECT_EQ(slime->GetComponent<HealthSystem>()->currentHealth, 15);
  slime->GetComponent<EnemyBase>()->DirectlyReturnToPool();
  ASSERT_EQ(t.Spawn("Slime", 3), slime);
  EXPECT_EQ(slime->GetComponent<HealthSystem>()->currentHealth, 80);
  EXPECT_EQ(slime->GetComponent<HealthSystem>()->maxHealth, 80);
}

// Records what it saw of the enemy at each step of a spawn.
class SpawnWatcher : public Component {
 public:
  std::vector<std::string> seen;
  void OnEnable() override { seen.push_back("OnEnable health " + Health()); }
  // Subscribing on waking, which happens once, keeps the spawn event from being recorded twice
  // when the object is enabled again.
  void Awake() override {
    GetComponent<EnemyBase>()->OnSpawn.Subscribe([this] { seen.push_back("OnSpawn health " + Health()); });
  }
  std::string Health() const { return std::to_string(static_cast<int>(GetComponent<HealthSystem>()->maxHealth)); }
};

TEST(EnemySpawnerTest, TheSpawnEventComesOnceAfterStatsAndTargetWhichComeAfterOnSpawn) {
  SpawnerTest t({Template("Slime", "Slime1Orange", 1)});
  // The pool holds a single copy, so the watcher added to the idle object is certain to be on the
  // enemy that is spawned next.
  GameObject* idle = t.pooler().GetPool("Slime")->front().Get();
  SpawnWatcher* watcher = idle->AddComponent<SpawnWatcher>();
  int events = 0;
  t.spawner().EnemySpawnedEvent.Subscribe([&](GameObject* enemy) {
    ++events;
    watcher->seen.push_back("spawned health " + watcher->Health() + (enemy->GetComponent<EnemyBase>()->GetTarget() ? " aimed" : ""));
  });
  ASSERT_NE(t.Spawn("Slime", 2), nullptr);
  EXPECT_EQ(events, 1);
  // Enabling and OnSpawn still see the unscaled maximum of 10. The 60 of level 2 and the target
  // are there by the time the spawner's own event is raised, so its listeners can rely on both.
  EXPECT_EQ(watcher->seen,
            (std::vector<std::string>{"OnEnable health 10", "OnSpawn health 10", "spawned health 60 aimed"}));
}

}  // namespace
}  // namespace battle_test
