/*
 * Lays out a single canvas with a flat sky colour, a two-line title and one green pill button,
 * whose pointer-up event loads the main scene by its build index.
 */
#include "app/scenes/tutorial_placeholder_scene.h"

#include "app/scenes/main_scene.h"
#include "app/scenes/merge_screen_style.h"
#include "app/scenes/ui_builder.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/reference_canvas.h"
#include "widgets/custom_button.h"

namespace {
using Style = MergeScreenStyle;

constexpr Vec2 kTitleCentre{ReferenceCanvas::kSize.x / 2, 760};
constexpr Vec2 kTitleSize{900, 260};
constexpr TextStyle kTitleText{72, true, Style::kNavy};
constexpr Vec2 kHomeCentre{ReferenceCanvas::kSize.x / 2, 1160};
constexpr Vec2 kHomeSize{420, 160};
constexpr TextStyle kHomeText{64, true};
constexpr BounceStyle kPress{-0.08f, 0.15f};
}  // namespace

void BuildTutorialPlaceholderScene(Scene& scene) {
  // The scope lives to the end of the function, so every object and component below is made inside
  // it.
  Scene::BuildScope build(scene);
  UiBuilder ui(scene);
  GameObject* canvas = ui.Panel("Canvas", nullptr, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
  ui.AddPicture(*canvas, Sprite::Rectangle(), Style::Sky::kTop);
  ui.Label("Title", canvas, kTitleCentre, kTitleSize, kTitleText)->text = "Merge tutorial\ncoming soon";

  Image* home = ui.Picture("HomeButton", canvas, kHomeCentre, kHomeSize,
                           Sprite::RoundedRectangle(kHomeSize.y / 2), Style::kGreen);
  home->raycastTarget = true;
  ui.Label("Label", &home->gameObject(), {0, 0}, kHomeSize, kHomeText)->text = "🏠 Home";
  CustomButton* button = ui.PressButton(home->gameObject(), kPress);
  // The handler runs after this function has returned, so it captures only the engine, which the
  // reference names directly, and none of the local variables.
  Engine& engine = scene.engine();
  button->onPointerUpEvent.Subscribe([&engine] { engine.scenes().Load(MainScene::kBuildIndex); });
}
