// The builder's parts as the scene parts use them, seen through the draw list and the pointer.
#include "app/scenes/ui_builder.h"

#include <gtest/gtest.h>

#include <variant>

#include "harness.h"
#include "platform/render/draw_list_builder.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/reference_canvas.h"
#include "widgets/custom_button.h"

namespace {

constexpr Color kGreen{0, 1, 0, 1};

TEST(UiBuilderTest, ARaisedPanelHasItsShadowUnderItDroppedBelow) {
  Harness h;
  UiBuilder ui(h.scene());
  GameObject* screen = ui.Panel("Screen", nullptr, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
  const ShadowStyle shadow{{0, 0, 0, 0.25f}, 8};
  // At 1080 by 1920 one reference unit is one pixel, so the drop of 8 can be compared directly
  // with the quads' pixel positions.
  Image* panel = ui.RaisedPanel("Card", screen, {540, 960}, {300, 200}, Sprite::RoundedRectangle(20), kGreen, shadow);
  EXPECT_EQ(h.scene().Find("Screen/Card"), &panel->gameObject());
  ASSERT_NE(h.scene().Find("Screen/CardShadow"), nullptr);

  DrawListBuilder drawing;
  const DrawList& list = drawing.Build(h.scene(), {1080, 1920});
  // Exactly two quads: the full-size "Screen" panel adds none. The list is in drawing order, so
  // the shadow has to come first to lie under the card.
  ASSERT_EQ(list.ui.size(), 2u);
  const DrawQuad& under = std::get<DrawQuad>(list.ui[0]);
  const DrawQuad& over = std::get<DrawQuad>(list.ui[1]);
  EXPECT_EQ(under.color, shadow.color);
  EXPECT_EQ(over.color, kGreen);
  EXPECT_EQ(under.pixels, (Rect{over.pixels.x, over.pixels.y + shadow.drop, over.pixels.width, over.pixels.height}));
  EXPECT_EQ(under.picture, over.picture);
  EXPECT_EQ(under.cornerRadius, over.cornerRadius);
}

TEST(UiBuilderTest, APressButtonBouncesWhenPressedThroughTheLabelOnIt) {
  Harness h;
  UiBuilder ui(h.scene());
  Image* back = ui.Picture("Button", nullptr, ReferenceCanvas::kCentre, {200, 100}, Sprite::Rectangle(), kGreen);
  // Lets the pointer hit the picture, which the button on the same object needs to be pressed.
  back->raycastTarget = true;
  ui.Label("Label", &back->gameObject(), {0, 0}, {200, 100}, {40, true})->text = "Go";
  CustomButton* button = ui.PressButton(back->gameObject(), {-0.2f, 0.5f});
  int presses = 0;
  button->onPointerDownEvent.Subscribe([&] { ++presses; });
  h.Step();

  DrawListBuilder drawing;
  // The button's picture is the first quad, as its label is drawn after it. Its width at rest is
  // the measure for both later checks.
  const float restWidth = std::get<DrawQuad>(drawing.Build(h.scene(), {1080, 1920}).ui[0]).pixels.width;
  h.Press(ReferenceCanvas::kCentre);
  h.StepSeconds(0.25);  // the punch's peak
  EXPECT_EQ(presses, 1) << "the label lets the press through to the button";
  // The punch of -0.2 takes the width from 200 to 160 at its peak, and one pixel of tolerance
  // allows for where the frames fall.
  EXPECT_NEAR(std::get<DrawQuad>(drawing.Build(h.scene(), {1080, 1920}).ui[0]).pixels.width, restWidth * 0.8f, 1);
  // This makes 0.75 seconds since the press, past the punch's 0.5, so the width must be back
  // exactly.
  h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(std::get<DrawQuad>(drawing.Build(h.scene(), {1080, 1920}).ui[0]).pixels.width, restWidth);
}

}  // namespace
