// Which commands an opaque picture drawn later hides.
#include "platform/render/occlusion_culler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

DrawQuad Quad(DrawQuad::Picture picture, Rect pixels, float alpha = 1, float radius = 0) {
  DrawQuad quad;
  quad.picture = picture;
  quad.pixels = pixels;
  quad.color = {1, 1, 1, alpha};
  quad.cornerRadius = radius;
  return quad;
}

constexpr Rect kLid{100, 100, 138, 138};
constexpr Rect kItem{111, 111, 116, 116};  // its corners lie inside the lid's rounded corners

struct Case {
  std::string name;
  DrawCommand under;
  DrawQuad over;
  bool hidden;
};

TEST(OcclusionCullerTest, OnlyAnOpaquePictureDrawnLaterHidesWhatLiesWhollyInsideIt) {
  using P = DrawQuad::Picture;
  DrawQuad radial = Quad(P::Rectangle, kLid);
  radial.fillAmount = 0.5f;
  radial.fillMethod = FillMethod::Radial360;
  DrawText label;
  label.pixels = {120, 150, 90, 40};
  const std::vector<Case> cases = {
      {"item under a rounded lid", Quad(P::Glyph, kItem), Quad(P::RoundedRectangle, kLid, 1, 22), true},
      {"label under a rounded lid", label, Quad(P::RoundedRectangle, kLid, 1, 22), true},
      {"item under a rectangle", Quad(P::Glyph, kItem), Quad(P::Rectangle, kLid), true},
      {"tile of the lid's own size: its edge shows", Quad(P::RoundedRectangle, kLid, 1, 22),
       Quad(P::RoundedRectangle, kLid, 1, 22), false},
      {"item reaching into a round corner", Quad(P::Glyph, {100, 100, 60, 60}), Quad(P::RoundedRectangle, kLid, 1, 22),
       false},
      {"item under a see-through lid", Quad(P::Glyph, kItem), Quad(P::RoundedRectangle, kLid, 0.8f, 22), false},
      {"item under a partly filled lid", Quad(P::Glyph, kItem), radial, false},
      {"item under a circle", Quad(P::Glyph, kItem), Quad(P::Circle, kLid), false},
      {"item under a glyph", Quad(P::Glyph, kItem), Quad(P::Glyph, kLid), false},
  };
  OcclusionCuller culler;
  for (const Case& c : cases) {
    DrawList list;
    list.ui = {c.under, c.over};
    const std::vector<bool>& hidden = culler.Hidden(list);
    EXPECT_EQ(hidden[0], c.hidden) << c.name;
    EXPECT_FALSE(hidden[1]) << c.name;
  }
}

TEST(OcclusionCullerTest, APictureHidesNothingDrawnAfterItAndTheCanvasOnlyWhenItCoversIt) {
  using P = DrawQuad::Picture;
  DrawList list;
  list.canvas = {0, 0, 540, 960};
  list.ui = {Quad(P::Rectangle, list.canvas), Quad(P::Glyph, kItem)};
  OcclusionCuller culler;
  EXPECT_EQ(culler.Hidden(list), (std::vector<bool>{false, false}));
  EXPECT_TRUE(culler.Covered(list.canvas));
  list.ui[0] = Quad(P::Rectangle, {0, 0, 540, 900});
  culler.Hidden(list);
  EXPECT_FALSE(culler.Covered(list.canvas));
}

}  // namespace
