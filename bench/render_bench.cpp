// What drawing a merge screen costs in the software renderer: one frame of a board of
// 63 tiles with emoji items, three task cards with text, bars and overlays; and one frame
// of the game's own merge screen, built from the shipped content, with the core's share
// of it (the draw list) on its own; the idle frame and the draw list also on cold caches,
// as a window meets them after each sleep.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "app/scenes/ui_builder.h"
#include "bench_engine.h"
#include "cache_flusher.h"
#include "game_merge_screen.h"
#include "platform/ui/canvas_group.h"
#include "platform/io/clock.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/core/log.h"
#include "platform/render/draw_list_builder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/reference_canvas.h"
#include "platform/core/scene.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "platform/io/settings.h"
#include "platform/io/storage.h"
#include "platform/ui/text.h"
#include "software_canvas.h"

namespace {

constexpr Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// A layout close to the merge screen's: energy and stats on top, the task strip, the
// board, the info panel and the item stack.
void BuildMergeScreen(Scene& scene) {
  UiBuilder ui(scene);
  ui.Picture("Backdrop", nullptr, ReferenceCanvas::kCentre, ReferenceCanvas::kSize, Sprite::Rectangle(),
             Rgb(246, 236, 214));
  ui.Picture("TopBar", nullptr, {540, 80}, {1080, 160}, Sprite::Rectangle(), Rgb(70, 92, 160));

  GameObject* energy =
      &ui.Picture("Energy", nullptr, {170, 80}, {280, 96}, Sprite::RoundedRectangle(48), Rgb(40, 52, 98))->gameObject();
  ui.Label("Amount", energy, {-20, 0}, {160, 80}, {52, true})->text = "⚡ 25";
  ui.Label("Timer", energy, {90, 0}, {90, 60}, {32, false, Rgb(200, 210, 255)})->text = "1:59";
  ui.Picture("Bar", energy, {0, 40}, {240, 10}, Sprite::RoundedRectangle(5), Rgb(255, 214, 64))->SetFillAmount(0.6f);

  const std::array<const char*, 3> stats = {"❤ 120", "⚔ 14", "🔫 8"};
  for (int i = 0; i < 3; ++i)
    ui.Label("Stat", nullptr, {500.0f + i * 190, 80}, {180, 70}, {44, true, Color::White(), TextAlignment::Left})->text =
        stats[i];

  const std::array<const char*, 3> rewards = {"+10 ❤", "+2 ⚔ damage", "Blaster +1 ⚡"};
  const std::array<std::array<const char*, 2>, 3> wanted = {{{"💎", "🪙"}, {"🍄", "🌷"}, {"🔮", "🗡"}}};
  for (int i = 0; i < 3; ++i) {
    GameObject* card = &ui.Picture("Card", nullptr, {190.0f + i * 350, 330}, {330, 280}, Sprite::RoundedRectangle(32))
                            ->gameObject();
    ui.Label("Reward", card, {0, -95}, {290, 60}, {40, true, Rgb(70, 60, 50)})->text = rewards[i];
    for (int r = 0; r < 2; ++r) {
      ui.Picture("Slot", card, {-70.0f + r * 140, -5}, {110, 110}, Sprite::RoundedRectangle(20), Rgb(238, 230, 214));
      ui.Picture("Wanted", card, {-70.0f + r * 140, -5}, {90, 90}, Sprite::Glyph(wanted[i][r]));
    }
    Image* done = ui.Picture("Done", card, {0, 95}, {200, 64}, Sprite::RoundedRectangle(32), Rgb(96, 196, 96));
    ui.Label("Label", &done->gameObject(), {0, 0}, {180, 56}, {34, true})->text = "Complete";
  }

  const std::array<const char*, 9> items = {"💎", "🪙", "🍄", "🌷", "🔮", "🗡", "🍞", "📦", "🧪"};
  const float pitch = 146, left = 540 - 3 * pitch, top = 560;
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 7; ++col) {
      const Vec2 at{left + col * pitch, top + row * pitch};
      const bool locked = row >= 7, halfLocked = row == 6;
      GameObject* tile = &ui.Picture("Tile_" + std::to_string(row) + "_" + std::to_string(col), nullptr, at, {138, 138},
                                     Sprite::RoundedRectangle(22),
                                     (row + col) % 2 ? Rgb(232, 220, 196) : Rgb(222, 208, 180))
                              ->gameObject();
      ui.Picture("Item", tile, {0, 0}, {116, 116}, Sprite::Glyph(items[(row * 7 + col) % items.size()]));
      if (halfLocked)
        ui.Picture("HalfLocked", tile, {0, 0}, {138, 138}, Sprite::RoundedRectangle(22), Rgb(90, 80, 70, 0.35f));
      if (locked) {
        ui.Picture("Locked", tile, {0, 0}, {138, 138}, Sprite::RoundedRectangle(22), Rgb(60, 54, 48, 0.8f));
        ui.Picture("Lock", tile, {0, 0}, {56, 56}, Sprite::Glyph("🔒"));
      }
    }
  }
  // A selected generator cooling down, with its badge.
  GameObject* generator = scene.Find("Tile_2_3");
  ui.Picture("Selected", generator, {0, 0}, {138, 138}, Sprite::Named("Frame"), Rgb(255, 196, 0))->sprite.cornerRadius =
      22;
  Image* cooldown = ui.Picture("Cooldown", generator, {0, 0}, {128, 128}, Sprite::Named("Circle"), Rgb(0, 0, 0, 0.45f));
  cooldown->fillMethod = FillMethod::Radial360;
  cooldown->SetFillAmount(0.4f);
  ui.Picture("Badge", generator, {46, 46}, {40, 40}, Sprite::Glyph("⚡"));

  GameObject* info =
      &ui.Picture("Info", nullptr, {470, 1880 - 80}, {900, 130}, Sprite::RoundedRectangle(30))->gameObject();
  ui.Label("Description", info, {-60, 0}, {700, 110}, {40, false, Rgb(70, 60, 50)})->text =
      "Gem, level 3: merge two of them to make a bigger gem";
  ui.Picture("Recycle", info, {380, 0}, {100, 100}, Sprite::Glyph("♻️"));
  GameObject* stack =
      &ui.Picture("Stack", nullptr, {990, 1800}, {130, 130}, Sprite::Named("Circle"), Rgb(70, 92, 160))->gameObject();
  ui.Picture("Top", stack, {0, 0}, {90, 90}, Sprite::Glyph("📦"));

  GameObject* warning = ui.Panel("Warning", nullptr, ReferenceCanvas::kCentre, {800, 120});
  warning->AddComponent<CanvasGroup>()->alpha = 0.8f;
  ui.Picture("Banner", warning, {0, 0}, {800, 120}, Sprite::RoundedRectangle(60), Rgb(40, 40, 40));
  ui.Label("Text", warning, {0, 0}, {740, 100}, {52, true, Rgb(255, 220, 120)})->text = "Not enough energy!";
}


// Draws the scene once to fill the caches, then measures the frames after it: the draw
// list made from the scene, and the list drawn.
void MeasureFrames(benchmark::State& state, const Scene& scene, SoftwareCanvas& canvas) {
  DrawListBuilder drawing;
  SdlUiRenderer ui(canvas.renderer);
  ui.DrawFrame(drawing.Build(scene, canvas.Size()));
  SDL_RenderFlush(canvas.renderer);
  for (auto _ : state) {
    ui.DrawFrame(drawing.Build(scene, canvas.Size()));
    SDL_RenderFlush(canvas.renderer);
  }
  state.counters["textures"] = static_cast<double>(ui.glyphs().TextureCount() + ui.shapes().TextureCount());
  state.counters["texture_MB"] = (ui.glyphs().TextureBytes() + ui.shapes().TextureBytes()) / 1048576.0;
}

// A frame once the glyph cache holds everything on screen, the usual case.
void BM_RenderMergeScreen(benchmark::State& state) {
  BenchEngine b;
  BuildMergeScreen(b.engine.scene());
  SoftwareCanvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  MeasureFrames(state, b.engine.scene(), canvas);
}
BENCHMARK(BM_RenderMergeScreen)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

// The first frame: fonts opened, every string rendered and uploaded.
void BM_RenderMergeScreenFirstFrame(benchmark::State& state) {
  BenchEngine b;
  BuildMergeScreen(b.engine.scene());
  SoftwareCanvas canvas(1080, 1920);
  DrawListBuilder drawing;
  for (auto _ : state) {
    SdlUiRenderer ui(canvas.renderer);
    ui.DrawFrame(drawing.Build(b.engine.scene(), canvas.Size()));
    SDL_RenderFlush(canvas.renderer);
  }
}
BENCHMARK(BM_RenderMergeScreenFirstFrame)->Unit(benchmark::kMillisecond);

// The game's own merge screen a second into play.
void BM_RenderGameMergeScreen(benchmark::State& state) {
  GameMergeScreen screen;
  SoftwareCanvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  MeasureFrames(state, screen.scene(), canvas);
}
BENCHMARK(BM_RenderGameMergeScreen)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

// Frames of that screen left untouched, as a window draws them: the game steps on, only
// what changed is drawn (the generator's glow and, from 5 s on, the idle hint's pulsing
// merge marks), on a canvas that keeps the last frame. With `cold`, each frame starts on
// cold caches, as a window's does after its sleep.
void MeasureIdleFrames(benchmark::State& state, bool cold) {
  GameMergeScreen screen;
  SoftwareCanvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  DrawListBuilder drawing;
  SdlUiRenderer ui(canvas.renderer);
  // Past the hint's start and one pulse, so every shade of the marks has been drawn once.
  for (int frame = 0; frame < 8 * 60; ++frame) {
    screen.b.engine.Frame(1.0 / 60);
    ui.DrawChanges(drawing.Build(screen.scene(), canvas.Size()));
  }
  CacheFlusher flusher;
  double pixels = 0, frames = 0;
  for (auto _ : state) {
    if (cold) flusher.FlushUntimed(state);
    screen.b.engine.Frame(1.0 / 60);
    for (const Rect& region : ui.DrawChanges(drawing.Build(screen.scene(), canvas.Size())))
      pixels += region.width * region.height;
    SDL_RenderFlush(canvas.renderer);
    ++frames;
  }
  state.counters["drawn_px"] = pixels / frames;
  state.counters["table_builds"] = drawing.table().builds();
}
void BM_IdleFrameGameMergeScreen(benchmark::State& state) { MeasureIdleFrames(state, false); }
BENCHMARK(BM_IdleFrameGameMergeScreen)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMicrosecond);
void BM_IdleFrameGameMergeScreenCold(benchmark::State& state) { MeasureIdleFrames(state, true); }
BENCHMARK(BM_IdleFrameGameMergeScreenCold)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMicrosecond);

// The core's share of that frame: the draw list made from the scene.
void BM_BuildGameMergeScreenDrawList(benchmark::State& state) {
  GameMergeScreen screen;
  DrawListBuilder drawing;
  for (auto _ : state) benchmark::DoNotOptimize(drawing.Build(screen.scene(), {1080, 1920}).ui.size());
  state.counters["commands"] = static_cast<double>(drawing.Build(screen.scene(), {1080, 1920}).ui.size());
}
BENCHMARK(BM_BuildGameMergeScreenDrawList)->Unit(benchmark::kMicrosecond);

// The same draw list with cold caches, the figure a window pays after each sleep.
void BM_BuildGameMergeScreenDrawListCold(benchmark::State& state) {
  GameMergeScreen screen;
  DrawListBuilder drawing;
  CacheFlusher flusher;
  for (auto _ : state) {
    flusher.FlushUntimed(state);
    benchmark::DoNotOptimize(drawing.Build(screen.scene(), {1080, 1920}).ui.size());
  }
  state.counters["nodes"] = static_cast<double>(drawing.table().nodes().size());
  state.counters["table_builds"] = drawing.table().builds();
}
BENCHMARK(BM_BuildGameMergeScreenDrawListCold)->Unit(benchmark::kMicrosecond);

}  // namespace
