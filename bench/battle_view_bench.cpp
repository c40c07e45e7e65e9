// What drawing a battle frame costs in the software renderer at 1080 x 1920: the game's
// own battle with a crowd of enemies, their bars and shots in flight; a frame of a big
// horde and of an ordinary fight, and the core's share (the world's draw list) on its own.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "game_battle.h"
#include "platform/render/draw_list_builder.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "software_canvas.h"

namespace {


// One frame drawn whole, after a first that filled the caches.
void MeasureFrames(benchmark::State& state, GameBattle::Crowd crowd) {
  GameBattle fight(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), crowd);
  SoftwareCanvas canvas(1080, 1920);
  DrawListBuilder drawing;
  SdlUiRenderer ui(canvas.renderer);
  ui.DrawFrame(drawing.Build(fight.scene(), canvas.Size()));
  SDL_RenderFlush(canvas.renderer);
  for (auto _ : state) {
    ui.DrawFrame(drawing.Build(fight.scene(), canvas.Size()));
    SDL_RenderFlush(canvas.renderer);
  }
  state.counters["world_commands"] = static_cast<double>(drawing.Build(fight.scene(), canvas.Size()).world.size());
}

// Enemies spread over the arena, as a level's waves fill it.
void BM_DrawBattleFrame(benchmark::State& state) { MeasureFrames(state, GameBattle::Crowd::OverTheArena); }
BENCHMARK(BM_DrawBattleFrame)->ArgNames({"enemies", "shots"})->Args({500, 50})->Args({60, 50})->Unit(benchmark::kMillisecond);

// The whole crowd closing in on the character: the most the screen ever holds.
void BM_DrawBattleFrameHorde(benchmark::State& state) { MeasureFrames(state, GameBattle::Crowd::AroundTheCharacter); }
BENCHMARK(BM_DrawBattleFrameHorde)->ArgNames({"enemies", "shots"})->Args({500, 50})->Args({60, 50})->Unit(benchmark::kMillisecond);

// The core's share: the draw list, world included, made from the scene.
void BM_BuildBattleDrawList(benchmark::State& state) {
  GameBattle fight(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  DrawListBuilder drawing;
  for (auto _ : state) benchmark::DoNotOptimize(drawing.Build(fight.scene(), {1080, 1920}).world.size());
}
BENCHMARK(BM_BuildBattleDrawList)->ArgNames({"enemies", "shots"})->Args({500, 50})->Args({60, 50})->Unit(benchmark::kMillisecond);

}  // namespace
