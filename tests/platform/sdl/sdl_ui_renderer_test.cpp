/*
 * These tests draw small scenes through the renderer into an in-memory surface and judge them by
 * their pixels. A typical test puts down a black backdrop, adds widgets or a label, calls Draw,
 * then compares colour counts, ink bounds or single pixels with the reference rectangle it
 * expects, mapped to pixels. The fixture opens a 540 by 960 surface, half the reference canvas, so
 * literal pixel positions are half the reference ones. Table tests empty the scene between cases,
 * which removes the backdrop too, so it is added again, and before the other widgets because later
 * roots draw on top.
 */
#include "platform/sdl/sdl_ui_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/image.h"
#include "platform/core/log.h"
#include "platform/render/letterbox.h"
#include "platform/render/draw_list_builder.h"
#include "platform/ui/reference_canvas.h"
#include "platform/ui/text.h"
#include "platform/hidden_widget_cases.h"
#include "platform/sdl/pixels.h"
#include "platform/sdl/software_frame_test.h"
#include "platform/widgets.h"

namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// The gap between the two limits leaves blended pixels out: half-transparent red on black is about
// (128, 0, 0) and passes none of the three colour tests. Exact counts therefore also prove hard
// edges.
bool IsRed(Pixel p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool IsGreen(Pixel p) { return p.g > 200 && p.r < 40 && p.b < 40; }
bool IsBlue(Pixel p) { return p.b > 200 && p.r < 40 && p.g < 40; }
// The limit sits at half brightness, so a white edge pixel over black counts once it is a little
// more than half covered.
bool IsWhite(Pixel p) { return p.r > 128 && p.g > 128 && p.b > 128; }
// Anything drawn over the black backdrop.
bool IsInk(Pixel p) { return std::max({p.r, p.g, p.b}) > 24; }

class SdlUiRendererTest : public SoftwareFrameTest {
 protected:
  // Ask for this again after each Open, which frees the old surface and creates another.
  const SDL_Surface* surface() const { return surface_; }
  Scene& scene() { return h_.scene(); }

  /// The whole pixels a reference rectangle covers.
  PixelBox Pixels(const Rect& reference) const {
    // The mapping comes from the size of the open surface, so one reference rectangle serves each
    // output size. Both corners are rounded, rather than a corner and a size, so rectangles that
    // share an edge also share the pixel boundary. At 540 by 960, {200, 350, 200, 100} becomes 100
    // to 200 across and 175 to 225 down, an area of 5000.
    const Letterbox box = Letterbox::ForOutput(surface_->w, surface_->h);
    const Vec2 min = box.ToPixels(reference.Min()), max = box.ToPixels(reference.Max());
    return {static_cast<int>(std::lround(min.x)), static_cast<int>(std::lround(min.y)),
            static_cast<int>(std::lround(max.x)), static_cast<int>(std::lround(max.y))};
  }
  PixelBox Everything() const { return {0, 0, surface_->w, surface_->h}; }
  int Count(const std::function<bool(Pixel)>& test) const { return CountPixels(surface_, Everything(), test); }
  // Comparing this count with the one for the whole surface shows whether anything was drawn
  // outside the box.
  int Count(PixelBox box, const std::function<bool(Pixel)>& test) const {
    return CountPixels(surface_, box, test);
  }

  /// A black image over the whole canvas, so anything drawn stands out.
  void Backdrop() { Paint(MakeWidget(scene(), "Backdrop", ReferenceCanvas::kCentre, ReferenceCanvas::kSize), Color::Black()); }
  // The object must already have an Image, as the ones from MakeWidget do; a Label object has
  // none. The image is returned so that a test can go on to set its fill.
  static Image* Paint(GameObject* object, Color color, Sprite sprite = Sprite::Rectangle()) {
    Image* image = object->GetComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
  }
  // The position is the centre of the rectangle, not its corner, and the object is a root of the
  // scene.
  Text* Label(const std::string& text, Vec2 at, Vec2 size, float fontSize) {
    GameObject* object = scene().CreateObject("Label");
    object->transform().localPosition = {at.x, at.y, 0};
    object->AddComponent<RectTransform>()->size = size;
    Text* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
  }
};

struct OutputSize {
  int width, height;
};

// SetUp has already opened the default surface when a test body runs, so each test calls Open
// again with its own size, and Open closes the earlier surface first.
class SdlUiRendererSizeTest : public SdlUiRendererTest, public ::testing::WithParamInterface<OutputSize> {};

TEST_P(SdlUiRendererSizeTest, RectangleCoversItsRectAndNothingElse) {
  Open(GetParam().width, GetParam().height);
  Backdrop();
  Paint(MakeWidget(scene(), "Red", {300, 400}, {200, 100}), kRed);
  Draw();
  // Widgets are placed by their centre: (300, 400) with size 200 by 100 starts at (200, 350).
  const PixelBox expected = Pixels({200, 350, 200, 100});
  // The first check says the box is completely red, the second that no red lies elsewhere.
  // Together they pin all four edges to the exact pixel.
  EXPECT_EQ(Count(expected, IsRed), expected.Area());
  EXPECT_EQ(Count(IsRed), expected.Area()) << "red outside its rectangle";
}

TEST_P(SdlUiRendererSizeTest, LetterboxBarsSurroundTheCanvasAndNothingDrawsOnThem) {
  Open(GetParam().width, GetParam().height);
  // The widget is larger than the canvas in both directions, so it would spill onto the bars if
  // drawing were not limited to the canvas.
  Paint(MakeWidget(scene(), "Huge", {540, 960}, {5000, 5000}), Color::White());
  Draw();
  const PixelBox canvas = Pixels({0, 0, ReferenceCanvas::kWidth, ReferenceCanvas::kHeight});
  const Pixel bar = ToPixel({18, 20, 32, 255});
  EXPECT_EQ(Count(canvas, IsWhite), canvas.Area());
  // At 540 by 1200 the canvas takes 540 by 960, which leaves 540 * 240 = 129600 bar pixels. The
  // two sizes with the shape of the canvas leave 0, and there the check demands that the bar
  // colour does not appear at all.
  const int outside = surface()->w * surface()->h - canvas.Area();
  EXPECT_EQ(Count([&](Pixel p) { return p.Near(bar); }), outside);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SdlUiRendererSizeTest,
                         ::testing::Values(OutputSize{540, 960}, OutputSize{1080, 1920}, OutputSize{1000, 1000},
                                           OutputSize{540, 1200}, OutputSize{1280, 720}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, hence a form such as 540x960.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(SdlUiRendererTest, CanvasGroupAlphasMultiplyWithTheColourAlpha) {
  struct Case {
    const char* name;
    std::vector<float> groupAlphas;  // outermost first
    float colourAlpha;
    // When false, the last group of the list is switched off, so {0.5, 0.5} yields 0.5 instead of
    // 0.25.
    bool innermostEnabled;
    float expected;
  };
  const Case cases[] = {
      {"one group at half", {0.5f}, 1, true, 0.5f},
      {"nested halves", {0.5f, 0.5f}, 1, true, 0.25f},
      {"group and colour", {0.5f}, 0.5f, true, 0.25f},
      {"a disabled group counts for nothing", {0.5f, 0.5f}, 1, false, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScene();
    Backdrop();
    GameObject* parent = MakeNestedGroups(scene(), c.groupAlphas, c.innermostEnabled);
    Paint(MakeWidget(scene(), "Red", {0, 0}, {200, 200}, parent), kRed.WithAlpha(c.colourAlpha));
    Draw();
    // Pixel (270, 480) is the centre of the canvas, (540, 960) in reference units.
    const Pixel centre = PixelAt(surface(), 270, 480);
    // Over black the red channel is simply 255 times the combined alpha, so 0.25 should give about
    // 64. The tolerance of 3 absorbs rounding in the blend.
    EXPECT_NEAR(centre.r, 255 * c.expected, 3);
    EXPECT_LE(centre.g + centre.b, 2);
  }
}

TEST_F(SdlUiRendererTest, HiddenObjectsAndDisabledGraphicsAreNotDrawn) {
  for (const HiddenWidgetCase& c : HiddenWidgetCases()) {
    SCOPED_TRACE(c.name);
    ClearScene();
    Backdrop();
    GameObject* parent = MakeWidget(scene(), "Parent", ReferenceCanvas::kCentre, {10, 10});
    // The parent is there only to be hidden in some of the cases. Its own image is switched off so
    // that the red child is the sole thing that could show.
    parent->GetComponent<Image>()->SetEnabled(false);
    GameObject* red = MakeWidget(scene(), "Red", {0, 0}, {300, 300}, parent);
    Paint(red, kRed);
    c.hide(*red, *parent);
    h_.Step();  // a removed component goes at the end of the frame
    Draw();
    EXPECT_EQ(Count(IsRed), 0);
  }
}

TEST_F(SdlUiRendererTest, LaterSiblingsAndChildrenDrawOnTop) {
  Backdrop();
  // Across, blue spans 200 to 600, its red child 300 to 500 and the green sibling 500 to 700, so
  // each sampled point lies where a different widget should be on top.
  GameObject* parent = MakeWidget(scene(), "Blue", {400, 400}, {400, 400});
  Paint(parent, kBlue);
  Paint(MakeWidget(scene(), "RedChild", {0, 0}, {200, 200}, parent), kRed);
  Paint(MakeWidget(scene(), "GreenSibling", {600, 400}, {200, 200}), kGreen);
  Draw();
  EXPECT_TRUE(IsBlue(PixelAt(surface(), 110, 110)));   // (220, 220): the parent alone
  EXPECT_TRUE(IsRed(PixelAt(surface(), 200, 200)));    // (400, 400): child over parent
  EXPECT_TRUE(IsGreen(PixelAt(surface(), 290, 200)));  // (580, 400): the later root over both
}

TEST_F(SdlUiRendererTest, RadialFillSweepsFromTheTop) {
  struct Case {
    const char* name;
    Sprite sprite;
    float amount;
    bool clockwise;
    // The order is by rows, not by sweep. Clockwise from the top the sweep passes top-right,
    // bottom-right, bottom-left and top-left, so three quarters leaves only the first entry false.
    bool full[4];  // quadrants: top-left, top-right, bottom-left, bottom-right
  };
  const Case cases[] = {
      {"quarter clockwise", Sprite::Rectangle(), 0.25f, true, {false, true, false, false}},
      {"quarter anticlockwise", Sprite::Rectangle(), 0.25f, false, {true, false, false, false}},
      {"half", Sprite::Rectangle(), 0.5f, true, {false, true, false, true}},
      {"three quarters", Sprite::Rectangle(), 0.75f, true, {false, true, true, true}},
      {"quarter of a circle", Sprite::Named("Circle"), 0.25f, true, {false, true, false, false}},
      {"quarter of a rounded tile", Sprite::RoundedRectangle(40), 0.25f, true, {false, true, false, false}},
      {"three quarters of a ring", Sprite::Named("Ring"), 0.75f, true, {false, true, true, true}},
  };
  const Rect area{340, 760, 400, 400};
  const PixelBox box = Pixels(area);
  // The box runs from 170 to 370 across and 380 to 580 down, so it splits at (270, 480) into four
  // quadrants of 100 by 100 pixels.
  const int midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
  const PixelBox quadrants[4] = {{box.left, box.top, midX, midY},
                                 {midX, box.top, box.right, midY},
                                 {box.left, midY, midX, box.bottom},
                                 {midX, midY, box.right, box.bottom}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int whole[4];
    // The full picture must come first, because it fills whole[], the yardstick for the partial
    // one. Comparing with the shape's own count is what lets circles and rings share the table, as
    // they do not fill their quadrants.
    for (float amount : {1.0f, c.amount}) {
      ClearScene();
      Backdrop();
      Image* image = Paint(MakeWidget(scene(), "Pie", area.Centre(), {area.width, area.height}), Color::White(),
                           c.sprite);
      image->fillMethod = FillMethod::Radial360;
      image->fillClockwise = c.clockwise;
      image->SetFillAmount(amount);
      Draw();
      for (int q = 0; q < 4; ++q) {
        const int drawn = Count(quadrants[q], IsWhite);
        if (amount == 1) {
          whole[q] = drawn;
          ASSERT_GT(drawn, 0);
        } else if (c.full[q]) {
          // For the plain rectangle a quadrant holds 10000 pixels, so 2% allows 200, enough for a
          // ragged cut along its 100-pixel sides.
          EXPECT_NEAR(drawn, whole[q], whole[q] * 0.02) << "quadrant " << q;
        } else {
          EXPECT_LT(drawn, whole[q] * 0.02) << "quadrant " << q;
        }
      }
      EXPECT_EQ(Count(IsWhite) - Count(box, IsWhite), 0) << "drawn outside its rectangle";
    }
  }
}

TEST_F(SdlUiRendererTest, LinearFillsCutThePictureWithoutSqueezingIt) {
  const Rect area{340, 760, 400, 200};
  // These are in the same order as the methods below. At 0.3 the horizontal fills keep 120 of 400
  // and the vertical ones 60 of 200; y grows downwards, so the bottom strip starts at 960 - 60 =
  // 900.
  const Rect kept[] = {{340, 760, 120, 200}, {620, 760, 120, 200}, {340, 900, 400, 60}, {340, 760, 400, 60}};
  const FillMethod methods[] = {FillMethod::LeftToRight, FillMethod::RightToLeft, FillMethod::BottomToTop,
                                FillMethod::TopToBottom};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ClearScene();
    Backdrop();
    Image* bar = Paint(MakeWidget(scene(), "Bar", area.Centre(), {area.width, area.height}), Color::White());
    bar->fillMethod = methods[i];
    bar->SetFillAmount(0.3f);
    Draw();
    const PixelBox expected = Pixels(kept[i]);
    EXPECT_EQ(Count(expected, IsWhite), expected.Area());
    EXPECT_EQ(Count(IsWhite), expected.Area());
  }

  // A glyph cut in half shows its left half where the whole glyph has it.
  ClearScene();
  Backdrop();
  Image* gem = Paint(MakeWidget(scene(), "Gem", {540, 960}, {400, 400}), Color::White(), Sprite::Glyph("💎"));
  Draw();
  const PixelBox whole = BoundsOf(surface(), IsInk);
  // The gem is centred on pixel column 270, so this counts the ink of its left half while it is
  // still whole.
  const int wholeLeftInk = Count({whole.left, whole.top, 270, whole.bottom}, IsInk);
  // The backdrop is still in the scene and is drawn again, so nothing of the whole gem remains in
  // the second frame.
  gem->SetFillAmount(0.5f);
  Draw();
  EXPECT_EQ(Count({270, 0, 540, 960}, IsInk), 0);
  // A squeezed glyph would bring the ink of its right half over here and change the count, so a
  // near match shows that the picture was cut.
  EXPECT_NEAR(Count({0, 0, 270, 960}, IsInk), wholeLeftInk, wholeLeftInk * 0.03);
}

TEST_F(SdlUiRendererTest, RoundedRectanglesHaveSoftCornersInsideTheirRect) {
  Backdrop();
  Paint(MakeWidget(scene(), "Tile", {540, 960}, {400, 200}), Color::White(), Sprite::RoundedRectangle(60));
  Draw();
  const PixelBox box = Pixels({340, 860, 400, 200});
  EXPECT_EQ(PixelAt(surface(), box.left, box.top).r, 0) << "the corner is cut";
  EXPECT_EQ(PixelAt(surface(), 270, 480).r, 255);
  // A soft edge may leave the outermost column only partly covered, so this asks for more than 100
  // and not for full white.
  EXPECT_EQ(PixelAt(surface(), box.left, 480).r > 100, true) << "the straight edge reaches the rectangle";
  // The radius of 60 is 30 pixels at this scale, so this square holds the whole curve of one
  // corner.
  const PixelBox corner{box.left, box.top, box.left + 30, box.top + 30};
  EXPECT_GT(Count(corner, [](Pixel p) { return p.r > 30 && p.r < 225; }), 10) << "no soft edge";
  const PixelBox ink = BoundsOf(surface(), IsInk);
  // The soft edge may reach one pixel past the rectangle on each side, but no further.
  EXPECT_GE(ink.left, box.left - 1);
  EXPECT_LE(ink.right, box.right + 1);
  EXPECT_GE(ink.top, box.top - 1);
  EXPECT_LE(ink.bottom, box.bottom + 1);
}

TEST_F(SdlUiRendererTest, NamedGlyphsAreDrawnAndUnknownNamesWarnOnce) {
  struct Case {
    const char* name;
    bool centreFilled, cornerFilled, edgeFilled;  // edge: the middle of the left side
  };
  const Case cases[] = {{"Circle", true, false, true}, {"Ring", false, false, true}, {"Frame", false, true, true}};
  const Rect area{340, 760, 400, 400};
  const PixelBox box = Pixels(area);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScene();
    Backdrop();
    Paint(MakeWidget(scene(), c.name, area.Centre(), {400, 400}), Color::White(), Sprite::Named(c.name));
    Draw();
    EXPECT_EQ(IsWhite(PixelAt(surface(), 270, 480)), c.centreFilled);
    // The samples lie one or two pixels inside the box to keep clear of its outermost pixels.
    EXPECT_EQ(IsWhite(PixelAt(surface(), box.left + 1, box.top + 1)), c.cornerFilled);
    EXPECT_EQ(IsWhite(PixelAt(surface(), box.left + 2, 480)), c.edgeFilled);
  }

  ClearScene();
  // The capture has to exist before the first Draw, or the warning would be missed.
  LogCapture log;
  Paint(MakeWidget(scene(), "Odd", {540, 960}, {400, 400}), Color::White(), Sprite::Named("Squiggle"));
  Draw();
  // A second frame with the same name shows that the warning is not repeated for each frame.
  Draw();
  EXPECT_EQ(log.CountWarning("Unknown named glyph \"Squiggle\" is not drawn"), 1);
  EXPECT_EQ(Count(IsWhite), 0);
}

TEST_F(SdlUiRendererTest, FeedbackScalesAboutTheCentreAndShakesTheObjectAndItsChildren) {
  Backdrop();
  GameObject* parent = MakeWidget(scene(), "Parent", {540, 960}, {200, 200});
  Paint(parent, kRed);
  // The child's offset scales along with its size: at twice the size its centre moves from 590 to
  // 640 and its side grows from 40 to 80, which gives the rectangle from 600 to 680 expected
  // below.
  Paint(MakeWidget(scene(), "Child", {50, 0}, {40, 40}, parent), kGreen);
  FeedbackPlayer* feedback = parent->AddComponent<FeedbackPlayer>();
  feedback->effects = {FeedbackEffect::ScalePunch(1, 1)};
  feedback->Play();
  h_.StepSeconds(0.5);  // the peak: twice the size
  // The expected rectangles assume a scale of exactly 2, so the test stops here if the effect is
  // not at its peak.
  ASSERT_NEAR(feedback->ScaleMultiplier(), 2, 1e-3);
  Draw();
  const PixelBox red = BoundsOf(surface(), IsRed), green = BoundsOf(surface(), IsGreen);
  const PixelBox grown = Pixels({340, 760, 400, 400}), child = Pixels({600, 920, 80, 80});
  EXPECT_NEAR(red.left, grown.left, 1);
  EXPECT_NEAR(red.right, grown.right, 1);
  EXPECT_NEAR(red.top, grown.top, 1);
  EXPECT_NEAR(green.left, child.left, 1);
  EXPECT_NEAR(green.right, child.right, 1);
  EXPECT_NEAR(green.bottom, child.bottom, 1);

  feedback->effects = {FeedbackEffect::Shake(100, 1, 2)};
  feedback->Play();
  h_.StepSeconds(0.25);
  // The offset is read from the player, so the test does not depend on the shape of the shake.
  const float shift = feedback->PositionOffset().x;
  // A small offset could pass within the tolerances below without the shake being drawn at all.
  ASSERT_GT(shift, 50);
  Draw();
  const PixelBox shaken = BoundsOf(surface(), IsRed), shakenChild = BoundsOf(surface(), IsGreen);
  // Both rectangles have their unscaled sizes again, since the new effect list no longer holds the
  // punch.
  const PixelBox rest = Pixels({440 + shift, 860, 200, 200}), restChild = Pixels({570 + shift, 940, 40, 40});
  EXPECT_NEAR(shaken.left, rest.left, 1);
  EXPECT_NEAR(shaken.right, rest.right, 1);
  EXPECT_NEAR(shakenChild.left, restChild.left, 1);
}

TEST_F(SdlUiRendererTest, TextStaysInsideItsRect) {
  struct Case {
    const char* text;
    float fontSize;
    Vec2 size;
    TextAlignment alignment;
  };
  const Case cases[] = {
      {"Deliver three gems to finish this order quickly", 80, {300, 120}, TextAlignment::Centre},
      {"Supercalifragilisticexpialidocious", 80, {250, 100}, TextAlignment::Left},
      {"Line one\nLine two\nLine three\nLine four", 60, {400, 100}, TextAlignment::Right},
      {"+10 ❤", 200, {150, 60}, TextAlignment::Centre},
      {"Wgjy", 400, {300, 300}, TextAlignment::Centre},
      {"Unbelievable", 400, {60, 200}, TextAlignment::Left},  // too wide even at the smallest size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ClearScene();
    Backdrop();
    Text* label = Label(c.text, {540, 960}, c.size, c.fontSize);
    label->alignment = c.alignment;
    Draw();
    // The label is centred on (540, 960), so a size of 300 by 120 starts at (390, 900).
    const PixelBox box = Pixels({540 - c.size.x / 2, 960 - c.size.y / 2, c.size.x, c.size.y});
    const int ink = Count(IsInk);
    // Without this check an empty frame would pass the next one.
    EXPECT_GT(ink, 40) << "nothing drawn";
    EXPECT_EQ(Count(box, IsInk), ink) << "drawn outside its rectangle";
  }
}

TEST_F(SdlUiRendererTest, TextAlignsWithinItsRect) {
  struct Case {
    TextAlignment horizontal;
    TextVerticalAlignment vertical;
  };
  // Each case pairs one horizontal with one vertical setting, so three cases cover the three
  // values of both.
  const Case cases[] = {{TextAlignment::Left, TextVerticalAlignment::Top},
                        {TextAlignment::Centre, TextVerticalAlignment::Middle},
                        {TextAlignment::Right, TextVerticalAlignment::Bottom}};
  const PixelBox box = Pixels({240, 810, 600, 300});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.horizontal));
    ClearScene();
    Backdrop();
    Text* label = Label("Hello", {540, 960}, {600, 300}, 80);
    label->alignment = c.horizontal;
    label->verticalAlignment = c.vertical;
    Draw();
    const PixelBox ink = BoundsOf(surface(), IsInk);
    // Glyphs sit a few pixels inside their advance and line box.
    switch (c.horizontal) {
      case TextAlignment::Left: EXPECT_NEAR(ink.left, box.left, 6); break;
      // Comparing sums of opposite edges compares the centres without halving: a tolerance of 6
      // here means 3 pixels.
      case TextAlignment::Centre: EXPECT_NEAR(ink.left + ink.right, box.left + box.right, 6); break;
      case TextAlignment::Right: EXPECT_NEAR(ink.right, box.right, 6); break;
    }
    switch (c.vertical) {
      case TextVerticalAlignment::Top: EXPECT_NEAR(ink.top, box.top, 12); break;
      case TextVerticalAlignment::Middle: EXPECT_NEAR(ink.top + ink.bottom, box.top + box.bottom, 12); break;
      case TextVerticalAlignment::Bottom: EXPECT_NEAR(ink.bottom, box.bottom, 14); break;
    }
  }
}

TEST_F(SdlUiRendererTest, BoldTextIsHeavierAndTextTakesItsColour) {
  int ink[2];
  for (bool bold : {false, true}) {
    ClearScene();
    Backdrop();
    Text* label = Label("Energy 25", {540, 960}, {800, 200}, 100);
    label->bold = bold;
    label->color = kGreen;
    Draw();
    // The flag serves as the index: 0 for regular, 1 for bold.
    ink[bold] = Count(IsInk);
    // Green edges blended into black only get darker, so red or blue above the ink limit means
    // that the colour was not applied.
    EXPECT_EQ(Count([](Pixel p) { return IsInk(p) && (p.r > 24 || p.b > 24); }), 0) << "not green";
  }
  EXPECT_GT(ink[1], ink[0] * 1.15);
}

TEST_F(SdlUiRendererTest, EmojiAreDrawnInColourKeepingTheirShape) {
  const auto coloured = [](Pixel p) { return p.Saturation() > 80; };
  // A gem in a wide rectangle: as tall as the rectangle, not stretched.
  Backdrop();
  Paint(MakeWidget(scene(), "Gem", {540, 960}, {600, 150}), Color::White(), Sprite::Glyph("💎"));
  Draw();
  const PixelBox gem = BoundsOf(surface(), IsInk);
  EXPECT_GT(Count(coloured), Count(IsInk) / 4);
  // The rectangle is 300 by 75 pixels, so a stretched gem would be far wider than 80.
  EXPECT_LE(gem.right - gem.left, 80);
  EXPECT_NEAR(gem.left + gem.right, 540, 4) << "centred";

  // Tinting darkens it.
  ClearScene();
  Backdrop();
  Paint(MakeWidget(scene(), "Gem", {540, 960}, {150, 150}), Color{0.4f, 0.4f, 0.4f, 1}, Sprite::Glyph("💎"));
  Draw();
  // A tint of 0.4 brings full brightness down to 102; 110 leaves a little room for rounding.
  EXPECT_EQ(Count([](Pixel p) { return std::max({p.r, p.g, p.b}) > 110; }), 0);

  // In a white label the heart stays red.
  ClearScene();
  Backdrop();
  Label("+10 ❤", {540, 960}, {600, 150}, 120);
  Draw();
  // Both counts are needed: the heart must keep its own red while the digits beside it take the
  // label's white.
  EXPECT_GT(Count([](Pixel p) { return p.r > 150 && p.g < 80 && p.b < 100; }), 100);
  EXPECT_GT(Count([](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 100);
}

}  // namespace
