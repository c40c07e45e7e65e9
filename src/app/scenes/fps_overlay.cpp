/*
 * Builds a canvas-less pill with one label and gives that label to the returned counter.
 */
#include "app/scenes/fps_overlay.h"

#include "app/boot/fps_counter.h"
#include "app/scenes/ui_builder.h"
#include "platform/core/game_object.h"

namespace {
constexpr Vec2 kCorner{12, 12};
constexpr Vec2 kSize{210, 56};
constexpr Color kBackground{0, 0, 0, 0.55f};
constexpr TextStyle kText{36, true, {0.6f, 1.0f, 0.6f, 1}};
}  // namespace

FPSCounter* BuildFpsOverlay(Scene& scene) {
  UiBuilder ui(scene);
  GameObject* pill = ui.Panel("FPSCounter", nullptr, kCorner, kSize, UiBuilder::kTopLeft);
  ui.AddPicture(*pill, Sprite::RoundedRectangle(kSize.y / 2), kBackground);
  // The pill is placed by its top-left corner, so children count from there: half of 210 by 56
  // puts the label's centre at {105, 28}.
  Text* label = ui.Label("Text", pill, {kSize.x / 2, kSize.y / 2}, kSize, kText);
  label->text = "FPS: 0";
  FPSCounter* counter = pill->AddComponent<FPSCounter>();
  counter->fpsText = label;
  return counter;
}
