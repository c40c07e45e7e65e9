// What a horde's animators cost per frame: every enemy sets its movement flag each frame
// (as the melee enemies do) and its animator plays the shipped melee graph.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_engine.h"
#include "content/animations_reader.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace {

struct Walker : Component {
  Animator* animator = nullptr;
  int frame = 0;
  // Walks for a second, stops to attack, walks on.
  void Update() override {
    const bool attacking = ++frame % 60 == 0;
    animator->SetBool("isMoving", !attacking);
    if (attacking) animator->SetTrigger("attack");
  }
};

void BM_HordeAnimators(benchmark::State& state) {
  BenchEngine b;
  std::vector<ContentError> errors;
  const AnimatorGraphs graphs = ReadAnimations(MERGE_ARENA_SOURCE_CONTENT_DIR, errors);
  if (!errors.empty() || !graphs.count("meleeEnemy")) {
    state.SkipWithError("the shipped animations do not load");
    return;
  }
  const int enemies = static_cast<int>(state.range(0));
  for (int i = 0; i < enemies; ++i) {
    GameObject* enemy = b.engine.scene().CreateObject("Enemy");
    Animator* animator = enemy->AddComponent<Animator>();
    animator->SetGraph(graphs.at("meleeEnemy"));
    enemy->AddComponent<Walker>()->animator = animator;
  }
  b.engine.Frame(1.0 / 60);  // Start runs once, outside the measurement
  for (auto _ : state) b.engine.Frame(1.0 / 60);
  state.counters["enemies"] = enemies;
  state.counters["ns_per_enemy"] = benchmark::Counter(static_cast<double>(enemies) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HordeAnimators)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
