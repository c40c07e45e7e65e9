// The battle's bookkeeping with a crowd out of the pool: a spawn pass that takes 2,000
// enemies out, scaled, and puts them back; and a frame of 2,000 enemies in which some of
// them take a hit through their health (bars and all; the argument says how many) and 20
// die and are replaced by fresh, scaled ones. No movement: steering is measured on its own.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/scenes/battle_scene.h"
#include "battle/damageable.h"
#include "battle/enemy_base.h"
#include "battle/enemy_spawner.h"
#include "battle/health_system.h"
#include "battle/level.h"
#include "battle/level_manager.h"
#include "battle/main_char_base.h"
#include "bench_engine.h"

namespace {

constexpr int kCrowd = 2000;
constexpr int kScene = 7;

class StandingCharacter : public MainCharBase {
 public:
  void UpdateCharStats(const CharacterStats&) override {}
  void UpdateRemainingBullets(float) override {}
};

// A battle with one enemy template whose pool holds the whole crowd, one level with one
// spawner 15 units from a standing character, started.
struct CrowdBattle : BenchEngine {
  BattleSceneObjects made;
  EnemySpawner* spawner = nullptr;
  GameObject* character = nullptr;

  CrowdBattle() {
    BattleContent content;
    EnemyTemplate slime;
    slime.name = "Slime1Orange";
    slime.kind = "Slime1Orange";
    slime.poolSize = kCrowd;
    slime.deadDelay = 0;
    content.enemies.templates = {slime};
    LevelContent level;
    level.maxEnemyCount = 1 << 30;
    level.enemyPools = {{1 << 30, {{"Slime1Orange", 1, 3}}}};
    level.spawners = {{{0, 0, 15}, 4, 4, 12}};
    content.levels.levels = {level, level};
    content.levels.tuning.currentLevel = 1;
    engine.settings().DeleteAll();
    engine.scenes().Register(kScene, "Crowd", [&](Scene& scene) {
      made = BuildBattleScene(scene, content);
      made.levelManager->mainCharTemplate = Prefab{[](Scene& s, Transform* parent) {
        GameObject* go = s.CreateObject("MainChar", parent);
        go->AddComponent<Damageable>();
        go->AddComponent<HealthSystem>()->maxHealth = 100;
        go->AddComponent<StandingCharacter>();
        return go;
      }};
      made.levelManager->charStats = std::make_shared<CharacterStats>();
    });
    engine.scenes().LoadNow(kScene);
    engine.Frame(1.0 / 60);
    spawner = made.levels[1]->spawners[0].Get();
    spawner->LevelStart();
    character = made.levelManager->GetMainChar();
  }
  void SpawnAll() {
    for (int i = 0; i < kCrowd; ++i) spawner->SpawnEnemy("Slime1Orange", 3, character);
  }
};

void BM_SpawnPassOf2000(benchmark::State& state) {
  CrowdBattle battle;
  for (auto _ : state) {
    battle.SpawnAll();
    benchmark::DoNotOptimize(battle.made.levelManager->GetEnemyList().size());
    battle.made.levelManager->DestroyRemainedEnemies();
  }
  state.counters["enemies"] = kCrowd;
}
BENCHMARK(BM_SpawnPassOf2000)->Unit(benchmark::kMillisecond);

void BM_HealthFrameOf2000(benchmark::State& state) {
  CrowdBattle battle;
  battle.SpawnAll();
  constexpr size_t kDeathsPerFrame = 20;
  const size_t hits = static_cast<size_t>(state.range(0));
  size_t next = 0;
  for (auto _ : state) {
    std::vector<EnemyBase*>& out = battle.made.levelManager->GetEnemyList();
    for (size_t i = 0; i < kDeathsPerFrame; ++i) out[i]->GetComponent<Damageable>()->GetDamage(1e6f);
    // The hits go round the crowd, so bars are made once and then kept up to date.
    for (size_t i = 0; i < hits; ++i, ++next)
      out[kDeathsPerFrame + next % (out.size() - kDeathsPerFrame)]->GetComponent<Damageable>()->GetDamage(0.01f);
    battle.engine.Frame(1.0 / 60);
    // The dead are replaced, scaled afresh, so the crowd stays whole.
    while (out.size() < kCrowd && battle.spawner->SpawnEnemy("Slime1Orange", 3, battle.character)) {
    }
  }
  state.counters["enemies"] = static_cast<double>(battle.made.levelManager->GetEnemyList().size());
}
BENCHMARK(BM_HealthFrameOf2000)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
