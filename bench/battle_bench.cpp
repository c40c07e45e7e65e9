// The battle with a crowd out of the pool: a spawn pass that takes 2,000 enemies out,
// scaled, and puts them back; a frame of 2,000 enemies in which some of them take a hit
// through their health (bars and all; the argument says how many) and 20 die and are
// replaced by fresh, scaled ones; and a frame of 2,000 melee enemies spread over a large
// arena with obstacles, chasing a character that runs in a circle: walking, probes, ray
// fans and strikes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/scenes/battle_scene.h"
#include "battle/battle_layers.h"
#include "battle/damageable.h"
#include "battle/enemy_base.h"
#include "battle/enemy_spawner.h"
#include "battle/health_system.h"
#include "battle/level.h"
#include "battle/level_manager.h"
#include "battle/main_char_base.h"
#include "bench_engine.h"
#include "platform/physics/character_controller.h"

namespace {

constexpr int kCrowd = 2000;
constexpr int kScene = 7;

class StandingCharacter : public MainCharBase {
 public:
  void UpdateCharStats(const CharacterStats&) override {}
  void UpdateRemainingBullets(float) override {}
};

// A battle with one enemy template whose pool holds the whole crowd, one level with one
// spawner 15 units from a standing character, started. The level's arena and obstacles
// are given.
struct CrowdBattle : BenchEngine {
  BattleSceneObjects made;
  EnemySpawner* spawner = nullptr;
  GameObject* character = nullptr;

  explicit CrowdBattle(Vec2 arenaSize = {36, 36}, std::vector<ObstacleContent> obstacles = {}) {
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
    level.arenaSize = arenaSize;
    level.obstacles = std::move(obstacles);
    content.levels.levels = {level, level};
    content.levels.tuning.currentLevel = 1;
    engine.settings().DeleteAll();
    engine.scenes().Register(kScene, "Crowd", [&](Scene& scene) {
      made = BuildBattleScene(scene, content);
      made.levelManager->mainCharTemplate = Prefab{[](Scene& s, Transform* parent) {
        GameObject* go = s.CreateObject("MainChar", parent);
        go->layer = BattleLayers::kPlayer;
        go->AddComponent<CharacterController>();
        go->AddComponent<Damageable>();
        go->AddComponent<HealthSystem>()->maxHealth = 1e6f;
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

// An 80 x 80 arena with a 4 x 4 grid of 3 x 3 pillars.
std::vector<ObstacleContent> Pillars() {
  std::vector<ObstacleContent> pillars;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) pillars.push_back({{-30.0f + 20 * i, 0, -30.0f + 20 * j}, {3, 2, 3}});
  return pillars;
}

void BM_MeleeChaseFrameOf2000(benchmark::State& state) {
  CrowdBattle battle({80, 80}, Pillars());
  battle.SpawnAll();
  // Spread over the arena in rows 1.6 apart, clear of the pillars and of the character.
  std::vector<EnemyBase*>& out = battle.made.levelManager->GetEnemyList();
  size_t placed = 0;
  for (float z = -38; z < 38 && placed < out.size(); z += 1.6f)
    for (float x = -38; x < 38 && placed < out.size(); x += 1.6f) {
      const float px = std::fmod(x + 40, 20.0f);
      const float pz = std::fmod(z + 40, 20.0f);
      if ((std::fabs(px - 10) < 2.5f && std::fabs(pz - 10) < 2.5f) || std::hypot(x, z) < 3) continue;
      out[placed++]->transform().SetPosition({x, 0, z});
    }
  std::vector<Vec3> start;
  for (EnemyBase* enemy : out) start.push_back(enemy->transform().position());
  HealthSystem* health = battle.character->GetComponent<HealthSystem>();
  double angle = 0;
  for (auto _ : state) {
    // The character runs round a circle of 10 at 5 units a second.
    angle += 0.5 / 60;
    battle.character->transform().SetPosition({10 * static_cast<float>(std::cos(angle)), 0,
                                               10 * static_cast<float>(std::sin(angle))});
    battle.engine.Frame(1.0 / 60);
  }
  size_t moved = 0;
  for (size_t i = 0; i < out.size(); ++i) moved += Vec3::Distance(out[i]->transform().position(), start[i]) > 0.5f;
  state.counters["enemies"] = static_cast<double>(out.size());
  state.counters["moved"] = static_cast<double>(moved);
  state.counters["struck"] = static_cast<double>(health->maxHealth - health->currentHealth);
}
BENCHMARK(BM_MeleeChaseFrameOf2000)->Unit(benchmark::kMillisecond);

}  // namespace
