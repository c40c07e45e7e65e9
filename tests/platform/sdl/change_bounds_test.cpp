// A shape whose colour alone changes is drawn again only where it may change: drawing just
// the changes must give the pixels of a whole frame, and a large frame must cost its band,
// not its whole square.
#include "platform/render/change_bounds.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/pixels.h"
#include "platform/sdl/sdl_ui_renderer.h"

namespace {

constexpr int kSize = 400;

// Owns a surface and the software renderer that draws into it. The surface is declared first
// because the renderer's initialiser uses it, and the destructor releases them in the opposite
// order.
struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Canvas() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// Compares red, green and blue exactly. Alpha is left out because Pixel does not carry it.
int DifferingPixels(const SDL_Surface* a, const SDL_Surface* b) {
  int differing = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Pixel p = PixelAt(a, x, y), q = PixelAt(b, x, y);
      differing += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  return differing;
}

DrawQuad Quad(DrawQuad::Picture picture, Rect pixels, Color color, float cornerRadius = 0) {
  DrawQuad quad;
  quad.picture = picture;
  quad.pixels = pixels;
  quad.color = color;
  quad.cornerRadius = cornerRadius;
  return quad;
}

// A tile under the shape and a badge drawn over its hole, as on the merge board.
DrawList Scene(const DrawQuad& shape) {
  DrawList list;
  list.output = {kSize, kSize};
  list.canvas = {0, 0, kSize, kSize};
  list.ui.push_back(Quad(DrawQuad::Picture::Rectangle, {0, 0, kSize, kSize}, {0.1f, 0.1f, 0.2f, 1}));
  list.ui.push_back(Quad(DrawQuad::Picture::RoundedRectangle, shape.pixels, {0.3f, 0.5f, 0.8f, 1}, 12));
  list.ui.push_back(shape);
  const Rect& r = shape.pixels;
  // The badge fills the middle third of the shape each way: a shape of 150 by 150 at (100, 100)
  // gets one of 50 by 50 at (150, 150). It is see-through, so painting it again without first
  // restoring what lies beneath would change its colour and show up in the comparison.
  list.ui.push_back(Quad(DrawQuad::Picture::Circle, {r.x + r.width / 3, r.y + r.height / 3, r.width / 3, r.height / 3},
                         {0.9f, 0.8f, 0.1f, 0.7f}));
  return list;
}

float Area(const std::vector<Rect>& regions) {
  float area = 0;
  // Overlapping regions count twice, so this is the amount of drawing done rather than the area
  // covered.
  for (const Rect& region : regions) area += region.Area();
  return area;
}

TEST(ChangeBoundsTest, ARecolouredShapeDrawsOnlyWhatChanges) {
  using Picture = DrawQuad::Picture;
  struct Case {
    const char* what;
    DrawQuad shape;
    Color next;
    bool band;  // drawn again as strips around its hole
  };
  const Color faint{1, 1, 1, 0.25f}, full{1, 1, 1, 1}, gold{1, 0.8f, 0.2f, 0.6f};
  const std::vector<Case> cases = {
      {"a merge mark fading in", Quad(Picture::Frame, {100.3f, 80.6f, 130, 130}, faint, 18), full, true},
      {"a frame with square corners", Quad(Picture::Frame, {40, 40, 200, 150}, full, 0), faint, true},
      {"a wide frame", Quad(Picture::Frame, {20.5f, 120.5f, 360, 140}, gold, 24), faint, true},
      {"a frame rounded into a pill is drawn whole", Quad(Picture::Frame, {60.5f, 100.5f, 260, 120}, gold, 60), full,
       false},
      {"a frame with a radius beyond its side", Quad(Picture::Frame, {60, 60, 150, 150}, gold, 500), faint, false},
      {"a ring is drawn whole", Quad(Picture::Ring, {90.7f, 70.2f, 180, 180}, gold, 0), full, false},
      {"a small frame is drawn whole", Quad(Picture::Frame, {200, 200, 24, 24}, faint, 6), full, false},
      {"a solid shape is drawn whole", Quad(Picture::RoundedRectangle, {100, 100, 150, 150}, faint, 20), gold, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas changes, whole;
    SdlUiRenderer changesUi(changes.renderer), wholeUi(whole.renderer);
    // The first call puts the starting scene on the canvas. Only the second has an earlier frame
    // to compare with, and its returned regions are the ones measured.
    changesUi.DrawChanges(Scene(c.shape));
    DrawQuad recoloured = c.shape;
    recoloured.color = c.next;
    const DrawList next = Scene(recoloured);
    const std::vector<Rect> drawn = changesUi.DrawChanges(next);
    wholeUi.DrawFrame(next);
    // SDL may queue draw commands, so both renderers are flushed before their surfaces are read
    // directly.
    SDL_RenderFlush(changes.renderer);
    SDL_RenderFlush(whole.renderer);
    EXPECT_EQ(DifferingPixels(changes.surface, whole.surface), 0);
    const float bounds = DrawBounds(c.shape).Area();
    if (c.band) {
      EXPECT_EQ(drawn.size(), 4u);
      // For the frame of 130 by 130 this allows roughly 10,000 of its 16,900 pixels; drawing the
      // whole square would fail.
      EXPECT_LT(Area(drawn), 0.6f * bounds);
    } else {
      // A shape without a usable hole must have at least its full bounds drawn again.
      EXPECT_GE(Area(drawn), bounds);
    }
  }
}

TEST(ChangeBoundsTest, AShapeChangingMoreThanItsColourMarksBothPlaces) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because none of the lambdas below captures anything.
    void (*change)(DrawQuad&);
  };
  const std::vector<Case> cases = {
      {"moved", [](DrawQuad& q) { q.pixels.x += 30; }},
      {"grown", [](DrawQuad& q) { q.pixels.width += 4; }},
      {"rounder", [](DrawQuad& q) { q.cornerRadius += 10; }},
      {"turned", [](DrawQuad& q) { q.angle = 30; }},
      {"cut by a fill", [](DrawQuad& q) { q.fillAmount = 0.5f; }},
      {"recoloured while turned", [](DrawQuad& q) { q.color.a = 0.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawQuad shown = Quad(DrawQuad::Picture::Frame, {100, 100, 150, 150}, {1, 1, 1, 1}, 20);
    // This case needs the turn in both the old and the new shape, so that colour is the only
    // difference and the angle alone rules out the strips. Making a std::string compares the text
    // rather than two pointers.
    if (std::string(c.what) == "recoloured while turned") shown.angle = 30;
    DrawQuad next = shown;
    c.change(next);
    DirtyRegions changed({0, 0, kSize, kSize});
    AddChange(shown, next, changed);
    // Filled through the same class with the same canvas, so any joining or clipping of regions
    // affects both sides alike and the lists can be compared exactly.
    DirtyRegions expected({0, 0, kSize, kSize});
    expected.Add(DrawBounds(shown));
    expected.Add(DrawBounds(next));
    EXPECT_EQ(changed.Regions(), expected.Regions());
  }
}

}  // namespace
