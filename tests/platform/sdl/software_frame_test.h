#pragma once
// SoftwareFrameTest: a fixture that draws the test's scene, as the game's draw list, with
// the software renderer into a surface of a chosen size, so tests can read the pixels.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "harness.h"
#include "platform/render/draw_list_builder.h"
#include "platform/sdl/sdl_ui_renderer.h"

class SoftwareFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(540, 960); }
  void TearDown() override { Close(); }

  void Open(int width, int height) {
    Close();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    ui_ = std::make_unique<SdlUiRenderer>(renderer_);
  }
  void Close() {
    ui_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
  }

  void Draw() {
    ui_->DrawFrame(drawing_.Build(h_.scene(), {surface_->w, surface_->h}));
    SDL_RenderFlush(renderer_);
  }
  /// Removes every object, for the next case of a table.
  void ClearScene() {
    const std::vector<Transform*> roots = h_.scene().roots();
    for (Transform* root : roots) h_.scene().Destroy(&root->gameObject());
    h_.Step();
  }

  Harness h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlUiRenderer> ui_;
  DrawListBuilder drawing_;
};
