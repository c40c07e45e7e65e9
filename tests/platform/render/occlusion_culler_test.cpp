// Which commands an opaque picture drawn later hides.
#include "platform/render/occlusion_culler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// By default the quad is opaque with square corners, so a case names alpha or radius only where
// they matter.
DrawQuad Quad(DrawQuad::Picture picture, Rect pixels, float alpha = 1, float radius = 0) {
  DrawQuad quad;
  quad.picture = picture;
  quad.pixels = pixels;
  quad.color = {1, 1, 1, alpha};
  quad.cornerRadius = radius;
  return quad;
}

constexpr Rect kLid{100, 100, 138, 138};
// The lid is used with a radius of 22, so its first arc is centred on 122, 122. The item's corner
// at 111, 111 is about 15.6 away from there and therefore within the arc.
constexpr Rect kItem{111, 111, 116, 116};  // its corners lie inside the lid's rounded corners

struct Case {
  std::string name;
  DrawCommand under;
  DrawQuad over;
  bool hidden;
};

TEST(OcclusionCullerTest, OnlyAnOpaquePictureDrawnLaterHidesWhatLiesWhollyInsideIt) {
  using P = DrawQuad::Picture;
  // Opaque and as large as the lid, but only half of it is painted, so it cannot be relied on to
  // cover anything.
  DrawQuad radial = Quad(P::Rectangle, kLid);
  radial.fillAmount = 0.5f;
  radial.fillMethod = FillMethod::Radial360;
  DrawText label;
  label.pixels = {120, 150, 90, 40};
  // The round badge's box starts at 106, 106, about 22.6 from the lid's arc centre and so just
  // outside the radius of 22; only its own rounding brings it inside. The badge at 110, 110 is
  // about 17 away, so even its box fits. The one that sticks out starts at x 98, left of the lid's
  // edge at 100.
  const std::vector<Case> cases = {
      {"item under a rounded lid", Quad(P::Glyph, kItem), Quad(P::RoundedRectangle, kLid, 1, 22), true},
      {"label under a rounded lid", label, Quad(P::RoundedRectangle, kLid, 1, 22), true},
      {"item under a rectangle", Quad(P::Glyph, kItem), Quad(P::Rectangle, kLid), true},
      {"tile of the lid's own size: its edge shows", Quad(P::RoundedRectangle, kLid, 1, 22),
       Quad(P::RoundedRectangle, kLid, 1, 22), false},
      {"item reaching into a round corner", Quad(P::Glyph, {100, 100, 60, 60}), Quad(P::RoundedRectangle, kLid, 1, 22),
       false},
      // A badge in the lid's corner: its box reaches into the round corner, its own round end does not.
      {"round badge in a round corner", Quad(P::RoundedRectangle, {106, 106, 56, 38}, 1, 19),
       Quad(P::RoundedRectangle, kLid, 1, 22), true},
      {"badge with sharper corners there", Quad(P::RoundedRectangle, {106, 106, 56, 38}, 1, 6),
       Quad(P::RoundedRectangle, kLid, 1, 22), false},
      {"badge a little less round, further in", Quad(P::RoundedRectangle, {110, 110, 56, 38}, 1, 14),
       Quad(P::RoundedRectangle, kLid, 1, 22), true},
      {"round badge sticking out", Quad(P::RoundedRectangle, {98, 106, 56, 38}, 1, 19),
       Quad(P::RoundedRectangle, kLid, 1, 22), false},
      {"item under a see-through lid", Quad(P::Glyph, kItem), Quad(P::RoundedRectangle, kLid, 0.8f, 22), false},
      {"item under a partly filled lid", Quad(P::Glyph, kItem), radial, false},
      {"item under a circle", Quad(P::Glyph, kItem), Quad(P::Circle, kLid), false},
      {"item under a glyph", Quad(P::Glyph, kItem), Quad(P::Glyph, kLid), false},
  };
  // One culler serves all cases, so anything left over from an earlier list would show up as a
  // wrong answer in a later one.
  OcclusionCuller culler;
  for (const Case& c : cases) {
    DrawList list;
    list.ui = {c.under, c.over};
    const std::vector<bool>& hidden = culler.Hidden(list);
    EXPECT_EQ(hidden[0], c.hidden) << c.name;
    // The last command has nothing drawn after it, so it can never be hidden.
    EXPECT_FALSE(hidden[1]) << c.name;
    // The answer for a single command has to agree with the one from the pass over the whole list.
    EXPECT_EQ(OcclusionCuller::HiddenAt(list, 0), c.hidden) << c.name;
    EXPECT_FALSE(OcclusionCuller::HiddenAt(list, 1)) << c.name;
  }
}

TEST(OcclusionCullerTest, ACommandAloneIsHiddenByALaterPictureThatIsItselfHidden) {
  using P = DrawQuad::Picture;
  DrawList list;
  // The last rectangle spans 90 to 250 both ways. The rounded picture at 105 to 233 and the item
  // at 111 to 227 both lie within it, so only the last command remains.
  list.ui = {Quad(P::Glyph, kItem), Quad(P::RoundedRectangle, {105, 105, 128, 128}, 1, 22),
             Quad(P::Rectangle, {90, 90, 160, 160})};
  EXPECT_EQ(OcclusionCuller().Hidden(list), (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(OcclusionCuller::HiddenAt(list, 0));
  EXPECT_TRUE(OcclusionCuller::HiddenAt(list, 1));
  EXPECT_FALSE(OcclusionCuller::HiddenAt(list, 2));
}

TEST(OcclusionCullerTest, TheCanvasIsHiddenByOnePictureOrByFullWidthBandsTogether) {
  using P = DrawQuad::Picture;
  const Rect canvas{0, 0, 540, 960};
  struct CanvasCase {
    std::string name;
    std::vector<DrawCommand> ui;
    bool hidden;
  };
  // Bands may come in any order, as the pair that meets lists the lower one first. The gap case
  // leaves y 470 to 480 open, and the narrow band leaves x 0 to 10 open. Rounded corners leave
  // bits of the canvas uncovered, so such a band does not count.
  const std::vector<CanvasCase> cases = {
      {"one rectangle over it all", {Quad(P::Rectangle, canvas)}, true},
      {"one rectangle short of the bottom", {Quad(P::Rectangle, {0, 0, 540, 900})}, false},
      {"two bands that meet", {Quad(P::Rectangle, {0, 480, 540, 480}), Quad(P::Rectangle, {0, 0, 540, 480})}, true},
      {"two bands with a gap", {Quad(P::Rectangle, {0, 0, 540, 470}), Quad(P::Rectangle, {0, 480, 540, 480})}, false},
      {"a band narrower than the canvas",
       {Quad(P::Rectangle, {0, 0, 540, 480}), Quad(P::Rectangle, {10, 480, 530, 480})}, false},
      {"a see-through band", {Quad(P::Rectangle, {0, 0, 540, 480}), Quad(P::Rectangle, {0, 480, 540, 480}, 0.9f)}, false},
      {"rounded bands", {Quad(P::RoundedRectangle, {0, 0, 540, 480}, 1, 8), Quad(P::Rectangle, {0, 480, 540, 480})}, false},
      {"a picture drawn after the canvas is hidden still counts",
       {Quad(P::Rectangle, {0, 0, 540, 480}), Quad(P::Rectangle, {0, 480, 540, 480}), Quad(P::Glyph, kItem)}, true},
  };
  OcclusionCuller culler;
  for (const CanvasCase& c : cases) {
    DrawList list;
    list.canvas = canvas;
    list.ui = c.ui;
    // Has to run before CanvasHidden, which takes no list and answers for the one passed here.
    // BandsCoverCanvas reads the list directly and must agree.
    culler.Hidden(list);
    EXPECT_EQ(culler.CanvasHidden(), c.hidden) << c.name;
    EXPECT_EQ(OcclusionCuller::BandsCoverCanvas(list), c.hidden) << c.name;
  }
}

TEST(OcclusionCullerTest, OfALargeCommandTheLargestPartOneLaterOpaquePictureCoversIsKnown) {
  using P = DrawQuad::Picture;
  struct PartCase {
    std::string name;
    DrawQuad under, over;
    Rect covered;
  };
  const DrawQuad shadow = Quad(P::Rectangle, {0, 8, 200, 100}, 0.2f);
  const DrawQuad roundedShadow = Quad(P::RoundedRectangle, {100, 108, 300, 200}, 0.2f, 30);
  // In the first case the card ends at y 100 and the shadow starts at 8; the part begins one pixel
  // above the shadow, at 7, and is 93 high. Under the rounded card the part is inset by 11 on each
  // side, 300 - 22 = 278 by 200 - 22 = 178. A picture that is wholly hidden reports no part.
  const std::vector<PartCase> cases = {
      {"a shadow under a rectangle", shadow, Quad(P::Rectangle, {0, 0, 200, 100}), {0, 7, 200, 93}},
      // Of the band between the corners and the rectangle touching them, the latter is larger.
      {"a shadow under a rounded card", roundedShadow, Quad(P::RoundedRectangle, {100, 100, 300, 200}, 1, 30),
       {111, 111, 278, 178}},
      {"a shadow under a see-through card", shadow, Quad(P::Rectangle, {0, 0, 200, 100}, 0.9f), {}},
      {"a shadow under a circle", shadow, Quad(P::Circle, {0, 0, 200, 100}), {}},
      {"too little of it covered", shadow, Quad(P::Rectangle, {0, 0, 40, 100}), {}},
      {"a small badge under a tile", Quad(P::RoundedRectangle, {10, 10, 50, 30}, 0.5f, 15),
       Quad(P::Rectangle, {0, 0, 40, 100}), {}},
      {"a picture wholly hidden", Quad(P::Glyph, {20, 20, 100, 60}), Quad(P::Rectangle, {0, 0, 200, 100}), {}},
  };
  OcclusionCuller culler;
  for (const PartCase& c : cases) {
    DrawList list;
    list.ui = {c.under, c.over};
    culler.Hidden(list);
    EXPECT_EQ(culler.CoveredParts()[0], c.covered) << c.name;
    // Nothing is drawn after the second command, so no part of it can be covered.
    EXPECT_EQ(culler.CoveredParts()[1], Rect{}) << c.name;
  }
}

TEST(OcclusionCullerTest, WithinRegionsOnlyWhatOverlapsThemIsDrawn) {
  using P = DrawQuad::Picture;
  DrawList list;
  list.ui = {Quad(P::Glyph, kItem),                             // under the lid, in the region
             Quad(P::Glyph, {300, 100, 50, 50}),                 // in the region, uncovered
             Quad(P::Glyph, {600, 600, 50, 50}),                 // outside the region
             Quad(P::RoundedRectangle, kLid, 1, 22)};            // the lid, reaching out of the region
  OcclusionCuller culler;
  // True means the command need not be drawn, either because it is covered or because it lies
  // outside the regions. The first region spans x 90 to 390 and y 90 to 130, which leaves out only
  // the glyph at 600. In the second call the small region at 610 touches just that glyph, so even
  // the uncovered lid is true.
  EXPECT_EQ(culler.Hidden(list, {{90, 90, 300, 40}}), (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(culler.Hidden(list, {{0, 0, 50, 50}, {610, 610, 10, 10}}), (std::vector<bool>{true, true, false, true}));
}

TEST(OcclusionCullerTest, ThePartsAroundAHoleCoverTheRestOfTheAreaOnce) {
  const Rect area{10, 20, 100, 50};
  // The holes are one in the middle, one along the whole top edge, one equal to the area and one
  // in the bottom right corner, so there are parts missing on different sides.
  for (const Rect hole : {Rect{30, 30, 40, 20}, Rect{10, 20, 100, 10}, Rect{10, 20, 100, 50}, Rect{60, 40, 50, 30}}) {
    int covered = 0;
    for (int y = 20; y < 70; ++y) {
      for (int x = 10; x < 110; ++x) {
        const Vec2 pixel{x + 0.5f, y + 0.5f};
        int times = 0;
        // Adds one for every part that contains the pixel centre, so a gap gives 0 and an overlap
        // of two parts gives 2; both fail outside the hole.
        for (const Rect& part : OcclusionCuller::Around(area, hole)) times += part.Contains(pixel);
        EXPECT_EQ(times, hole.Contains(pixel) ? 0 : 1) << x << "," << y;
        covered += times;
      }
    }
    // Holds because each hole lies wholly inside the area: the first leaves 5000 - 40 * 20 = 4200
    // pixels.
    EXPECT_EQ(covered, 100 * 50 - static_cast<int>(hole.width * hole.height));
  }
}

}  // namespace
