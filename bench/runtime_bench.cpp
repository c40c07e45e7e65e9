// What the runtime itself costs: a frame over many objects (updating, idle, or switched
// off as pooled objects are), a frame of the game's merge screen, and raising events.
#include <benchmark/benchmark.h>

#include "bench_engine.h"
#include "game_merge_screen.h"
#include "platform/io/clock.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/io/settings.h"
#include "platform/io/storage.h"

namespace {

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += engine().time().deltaTime; }
};


void BM_FrameLoop(benchmark::State& state) {
  BenchEngine b;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) b.engine.scene().CreateObject("Spinner")->AddComponent<Spinner>();
  b.engine.Frame(1.0 / 60);  // Start runs once, outside the measurement
  for (auto _ : state) b.engine.Frame(1.0 / 60);
  state.counters["objects"] = objects;
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(objects) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Most components take no per-frame hook (rectangles, pictures, texts, sounds).
struct Idle : Component {
  int value = 0;
};

// Adds a few that update beside `resting` components already made, then measures the
// frames after the first.
void MeasureBesideAFewUpdating(benchmark::State& state, BenchEngine& b, int resting) {
  constexpr int kUpdating = 10;
  for (int i = 0; i < kUpdating; ++i) b.engine.scene().CreateObject("Spinner")->AddComponent<Spinner>();
  b.engine.Frame(1.0 / 60);
  for (auto _ : state) b.engine.Frame(1.0 / 60);
  state.counters["components"] = resting + kUpdating;
}

// `range(0)` objects of two idle components each.
void BM_FrameLoopIdle(benchmark::State& state) {
  BenchEngine b;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    GameObject* go = b.engine.scene().CreateObject("Idle");
    go->AddComponent<Idle>();
    go->AddComponent<Idle>();
  }
  MeasureBesideAFewUpdating(state, b, 2 * objects);
}
BENCHMARK(BM_FrameLoopIdle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// `range(0)` updating components on inactive objects, as a pool at rest holds them.
void BM_FrameLoopInactive(benchmark::State& state) {
  BenchEngine b;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    GameObject* go = b.engine.scene().CreateObject("Pooled");
    go->AddComponent<Spinner>();
    go->SetActive(false);
  }
  MeasureBesideAFewUpdating(state, b, objects);
}
BENCHMARK(BM_FrameLoopInactive)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame of the game's merge screen with nothing touched, drawing aside.
void BM_FrameGameMergeScreen(benchmark::State& state) {
  GameMergeScreen screen;
  for (auto _ : state) screen.b.engine.Frame(1.0 / 60);
  int components = 0;
  screen.scene().ForEachInHierarchy([&](GameObject& go) { components += static_cast<int>(go.components().size()); });
  state.counters["components"] = components;
}
BENCHMARK(BM_FrameGameMergeScreen)->Unit(benchmark::kMicrosecond);

struct Handler {
  int calls = 0;
  void OnRaise(int v) { calls += v; }
};

void BM_EventRaise(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<Handler> handlers(count);
  Event<int> ev;
  for (Handler& h : handlers) ev.Add(&h, &Handler::OnRaise);
  for (auto _ : state) ev.Raise(1);
  benchmark::DoNotOptimize(handlers.front().calls);
  state.counters["handlers"] = count;
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(100);

}  // namespace
