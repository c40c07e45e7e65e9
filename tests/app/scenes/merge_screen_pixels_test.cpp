// The merge screen as the software renderer draws it, pixel by pixel against reference
// pictures, so that making the renderer faster cannot change the look unnoticed. After an
// intended change of the screen, write new references with
// MERGE_ARENA_WRITE_REFERENCES=1 ./build/merge_tests --gtest_filter='MergeScreenPixels*'
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_scene_harness.h"
#include "platform/render/draw_list_builder.h"
#include "platform/sdl/pixels.h"
#include "platform/sdl/sdl_ui_renderer.h"

namespace {

const std::filesystem::path kReferences = std::filesystem::path(MERGE_ARENA_SOURCE_DIR) / "../tests/app/scenes/references";

// Exact-size emoji and text may round an antialiased edge differently from a texture
// stretched at draw time; nothing else may change.
constexpr int kChannelTolerance = 2;

struct Difference {
  int largest = 0;   // per channel
  int pixels = 0;    // that differ at all
};

Difference Compare(const SDL_Surface* drawn, const SDL_Surface* reference) {
  Difference difference;
  for (int y = 0; y < drawn->h; ++y) {
    for (int x = 0; x < drawn->w; ++x) {
      const Pixel a = PixelAt(drawn, x, y), b = PixelAt(reference, x, y);
      const int largest = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      difference.largest = std::max(difference.largest, largest);
      difference.pixels += largest > 0;
    }
  }
  return difference;
}

struct OutputSize {
  int width, height;
};

class MergeScreenPixelsTest : public ::testing::TestWithParam<OutputSize> {};

TEST_P(MergeScreenPixelsTest, DrawsTheSamePixelsAsTheReferenceFrameAfterFrame) {
  const auto [width, height] = GetParam();
  MainSceneHarness game;
  game.Step(59);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_TRUE(renderer) << SDL_GetError();
  {
    SdlUiRenderer ui(renderer);
    DrawListBuilder drawing;
    const std::filesystem::path file =
        kReferences / ("merge_screen_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    SDL_Surface* reference = nullptr;
    // The first frame fills the caches; the next ones draw from them.
    for (int frame = 0; frame < 3; ++frame) {
      ui.DrawFrame(drawing.Build(game.engine.scene(), {width, height}));
      SDL_RenderFlush(renderer);
      if (frame == 0 && std::getenv("MERGE_ARENA_WRITE_REFERENCES")) ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0);
      if (!reference) reference = IMG_Load(file.c_str());
      ASSERT_TRUE(reference) << file << ": " << IMG_GetError();
      SDL_Surface* expected = SDL_ConvertSurfaceFormat(reference, SDL_PIXELFORMAT_ARGB8888, 0);
      ASSERT_EQ(expected->w, width);
      ASSERT_EQ(expected->h, height);
      const Difference difference = Compare(surface, expected);
      SDL_FreeSurface(expected);
      EXPECT_LE(difference.largest, kChannelTolerance) << "frame " << frame << ", " << difference.pixels << " pixels differ";
      RecordProperty("differing_pixels_frame_" + std::to_string(frame), difference.pixels);
      RecordProperty("largest_difference_frame_" + std::to_string(frame), difference.largest);
    }
    SDL_FreeSurface(reference);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// Two software canvases of one size.
struct Canvas {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  Canvas(int width, int height)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~Canvas() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

TEST_P(MergeScreenPixelsTest, DrawingOnlyTheChangesGivesTheWholeFrameWhileTheScreenAnimates) {
  const auto [width, height] = GetParam();
  MainSceneHarness game;
  Canvas changes(width, height), whole(width, height);
  {
    SdlUiRenderer changesUi(changes.renderer), wholeUi(whole.renderer);
    DrawListBuilder drawing;
    int changed = 0;
    // Seven seconds of the glows and whatever else moves on its own, such as the hint a
    // quiet board shows after five.
    for (int frame = 0; frame < 60; ++frame) {
      game.Step(7);
      const DrawList& list = drawing.Build(game.engine.scene(), {width, height});
      changed += !changesUi.DrawChanges(list).empty();
      wholeUi.DrawFrame(list);
      SDL_RenderFlush(changes.renderer);
      SDL_RenderFlush(whole.renderer);
      const Difference difference = Compare(changes.surface, whole.surface);
      ASSERT_EQ(difference.pixels, 0) << "frame " << frame;
    }
    EXPECT_GT(changed, 1) << "the screen moves on its own";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MergeScreenPixelsTest, ::testing::Values(OutputSize{540, 960}, OutputSize{1080, 1920}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
