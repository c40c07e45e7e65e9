/*
 * Checks which canvas an output size is given and that the letterbox maps that canvas onto the
 * output. One table of output sizes feeds two of the tests: portrait entries must get the
 * reference size exactly, landscape ones a canvas of the output's own shape that shows the
 * interface larger than the portrait canvas would.
 */
#include "platform/ui/reference_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/letterbox.h"

namespace {

// An output size in pixels and whether it should get a landscape canvas.
struct OutputCase {
  int width, height;
  bool landscape;
};

// Phones and portrait windows keep the reference canvas; desktop and landscape windows,
// the square-ish one included, get a landscape one.
constexpr OutputCase kOutputs[] = {
    {540, 960, false},  {1080, 1920, false}, {720, 1280, false}, {1080, 2400, false}, {1000, 1000, false},
    {1280, 720, true},  {1920, 1080, true},  {1366, 768, true},  {1024, 768, true},   {2400, 1080, true},
};

// Output pixels per reference unit on the smallest portrait window: print is never smaller.
const float kPortraitScale = ReferenceCanvas::FitScale(ReferenceCanvas::kSize, 540, 960);

TEST(ReferenceCanvasTest, EachOutputGetsTheCanvasThatShowsItsInterfaceLarger) {
  for (const OutputCase& c : kOutputs) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    const Vec2 canvas = ReferenceCanvas::ForOutput(w, h);
    EXPECT_EQ(ReferenceCanvas::IsLandscape(canvas), c.landscape);
    if (!c.landscape) {
      EXPECT_EQ(canvas, ReferenceCanvas::kSize);
      // The checks below hold for landscape canvases; a portrait one is settled by being equal to
      // the reference size.
      continue;
    }
    EXPECT_GE(canvas.x, ReferenceCanvas::kLandscapeMinSize.x - 0.01f);
    EXPECT_GE(canvas.y, ReferenceCanvas::kLandscapeMinSize.y - 0.01f);
    // Equal proportions are what let the canvas fill the output without bars.
    EXPECT_NEAR(canvas.x / canvas.y, w / h, 1e-3f) << "the canvas has the output's shape";
    const float scale = ReferenceCanvas::FitScale(canvas, w, h);
    // Fitting the portrait canvas into the same output would give smaller print, which is the
    // reason for switching.
    EXPECT_GT(scale, ReferenceCanvas::FitScale(ReferenceCanvas::kSize, w, h));
    EXPECT_GE(scale, kPortraitScale) << "print at least as large as at 540 x 960";
  }
}

// A zero height has no usable width-to-height ratio, so a size such as 1280 x 0 must fall back to
// the portrait canvas although it is wider than high.
TEST(ReferenceCanvasTest, AnEmptyOutputKeepsThePortraitCanvas) {
  EXPECT_EQ(ReferenceCanvas::ForOutput(0, 0), ReferenceCanvas::kSize);
  EXPECT_EQ(ReferenceCanvas::ForOutput(1280, 0), ReferenceCanvas::kSize);
}

TEST(ReferenceCanvasTest, ALandscapeCanvasFillsItsOutputAndTapsLandWhereTheyWereDrawn) {
  for (const OutputCase& c : kOutputs) {
    if (!c.landscape) continue;
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Vec2 canvas = ReferenceCanvas::ForOutput(static_cast<float>(c.width), static_cast<float>(c.height));
    const Letterbox box = Letterbox::ForOutput(c.width, c.height, canvas);
    EXPECT_EQ(box.CanvasPixels(), (Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}))
        << "no bars";
    // The far corner of the canvas must land on the far corner of the output, give or take
    // rounding.
    const Vec2 corner = box.ToPixels(canvas);
    EXPECT_NEAR(corner.x, c.width, 0.05f);
    EXPECT_NEAR(corner.y, c.height, 0.05f);
    // A point taken to pixels and back must return to itself, or a tap would hit something other
    // than what is drawn there.
    const Vec2 back = box.ToReference(box.ToPixels({1234, 567}));
    EXPECT_NEAR(back.x, 1234, 0.01f);
    EXPECT_NEAR(back.y, 567, 0.01f);
  }
}

}  // namespace
