// One frame of the character's fighting among a horde: the melee-zone check with its pick of
// the nearest enemy, both saber hit spheres, and the ranged search for the nearest enemy on
// the whole board with its sight ray. The enemies stand still on a grid around the character,
// a handful of them within reach.

#include <benchmark/benchmark.h>

#include <array>

#include "app/scenes/character_scene.h"
#include "battle/damageable.h"
#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "battle/melee_enemy.h"
#include "bench_engine.h"
#include "character/char_battle.h"
#include "character/main_char.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "shipped_content.h"

namespace {

void BM_CharacterCombatFrame(benchmark::State& state) {
  BenchEngine bench;
  Engine& engine = bench.engine;
  engine.scenes().Register(0, "Bench", [](Scene&) {});
  engine.scenes().LoadNow(0);
  Scene& scene = engine.scene();
  LevelManager* levels = nullptr;
  {
    Scene::BuildScope build(scene);
    GameObject* root = scene.CreateObject("Battle");
    ManagerProvider* provider = root->AddComponent<ManagerProvider>();
    levels = root->AddComponent<LevelManager>();
    provider->levelManager = levels;
  }
  BuildCharacterScene(scene, ShippedContent(), *levels);
  GameObject* hero = scene.Instantiate(levels->mainCharTemplate);
  hero->GetComponent<MainChar>()->UpdateCharStats(ShippedContent().merge.board.baseStats);
  // 2,000 enemies 1.5 units apart over a 67 x 67 square centred on the character.
  const int count = static_cast<int>(state.range(0));
  const int side = 45;
  for (int i = 0; i < count; ++i) {
    GameObject* go = scene.CreateObject("Enemy");
    go->layer = kEnemyLayer;
    go->transform().SetPosition({(i % side - side / 2) * 1.5f + 0.7f, 0, (i / side - side / 2) * 1.5f + 0.7f});
    go->AddComponent<CharacterController>();
    go->AddComponent<Damageable>();
    HealthSystem* health = go->AddComponent<HealthSystem>();
    MeleeEnemy* enemy = go->AddComponent<MeleeEnemy>();
    health->UpdateMaxHealth(1e9f);
    levels->AddEnemy(enemy);
  }
  engine.Frame(1.0 / 60);
  engine.physics().SyncTransforms();
  CharBattle& battle = *hero->GetComponent<CharBattle>();
  for (auto _ : state) {
    std::array<Collider*, CharBattle::kZoneSlots> found{};
    const int inReach = engine.physics().OverlapSphere(hero->transform().position(), battle.attackZoneRadius, found,
                                                       battle.enemyLayer);
    battle.AttackTypeDecider(inReach, found);
    battle.SwingStartEvent();
    battle.SwingHitEvent();
    battle.RangeSearch();
    benchmark::DoNotOptimize(battle.ClosestEnemy());
  }
}
BENCHMARK(BM_CharacterCombatFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
