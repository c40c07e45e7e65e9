// What the runtime itself costs: a frame over many objects, and raising events.
#include <benchmark/benchmark.h>

#include "bench_engine.h"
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
