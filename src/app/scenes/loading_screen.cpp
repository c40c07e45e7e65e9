/*
 * Lays out the loading page on one canvas, from the sky at the back to the badge, texts and
 * progress bar in front. The bar is a track with a separate fill inside it, and only the fill is
 * handed to the returned LoadingScene, which moves it from there. That component is added to the
 * canvas after the bar exists.
 */
#include "app/scenes/loading_screen.h"

#include "app/boot/loading_scene.h"
#include "app/scenes/boot_screen_style.h"
#include "app/scenes/ui_builder.h"
#include "platform/core/game_object.h"
#include "platform/ui/portrait_fit.h"

LoadingScene* BuildLoadingScreen(Scene& scene) {
  using Look = BootScreenStyle::Loading;
  using Merge = BootScreenStyle::Merge;
  UiBuilder ui(scene);
  GameObject* canvas = ui.Panel("Canvas", nullptr, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
  ui.Backdrop(canvas, Merge::Sky::kTop, Merge::Sky::kBottom, Merge::Sky::kBands);

  const Vec2 badge{Look::kBadgeSide, Look::kBadgeSide};
  Image* disc = ui.RaisedPanel("Badge", canvas, Look::kBadgeCentre, badge, Sprite::Named("Circle"), Merge::kGold,
                               Merge::kShadow);
  const float icon = Look::kBadgeSide * Look::kBadgeIconShare;
  ui.Picture("Icon", &disc->gameObject(), {0, 0}, {icon, icon}, Sprite::Glyph(Look::kBadgeIcon));
  ui.Label("Title", canvas, Look::kTitleCentre, Look::kTitleSize, Look::kTitleText)->text = Look::kTitle;
  ui.Label("Tagline", canvas, Look::kTaglineCentre, Look::kTaglineSize, Look::kTaglineText)->text = Look::kTagline;

  // Half the bar's height as radius makes the ends full half circles; the fill does the same with
  // its own height, so it keeps round ends at its different size.
  const Sprite rounded = Sprite::RoundedRectangle(Look::kBarSize.y / 2);
  Image* track = ui.RaisedPanel("LoadingBar", canvas, Look::kBarCentre, Look::kBarSize, rounded, Merge::kNavy,
                                Merge::kShadow);
  Image* fill = ui.Picture("Fill", &track->gameObject(), {0, 0}, Look::kFillSize,
                           Sprite::RoundedRectangle(Look::kFillSize.y / 2), Merge::kGold);
  // The picture keeps its full size and is revealed from the left by the fill amount, so 0 shows
  // an empty track at the start.
  fill->fillMethod = FillMethod::LeftToRight;
  fill->SetFillAmount(0);
  ui.Label("Caption", canvas, Look::kCaptionCentre, Look::kCaptionSize, Look::kCaptionText)->text = Look::kCaption;

  LoadingScene* loading = canvas->AddComponent<LoadingScene>();
  loading->progressBar = fill;
  canvas->AddComponent<PortraitFit>();
  return loading;
}
