/*
 * These tests check mesh geometry without drawing, by adding up triangle areas and comparing the
 * sum with the area known from a formula. Shapes are added as outlines, bands or quads, and the
 * clip calls then cut the mesh in place. The vertices are read as a plain list in which each three
 * form a triangle.
 */
#include "platform/sdl/ui_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Covered area, counting every triangle once; coverage-weighted by alpha when asked.
float Area(const UiMesh& mesh, bool byAlpha = false) {
  float area = 0;
  const auto& v = mesh.vertices();
  // Adding to i, rather than subtracting from the unsigned size, keeps the loop from running on an
  // empty mesh.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    // The absolute value makes the winding irrelevant, but overlapping triangles would count
    // twice.
    const float triangle = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    // Alpha varies linearly across a triangle, so the mean of its corners gives the exact weight:
    // an area of 6 with alphas 1, 1 and 0 counts as 4.
    area += byAlpha ? triangle * (v[i].color.a + v[i + 1].color.a + v[i + 2].color.a) / 3 : triangle;
  }
  return area;
}

// An empty mesh passes, so callers check the area as well.
bool AllInside(const UiMesh& mesh, const Rect& rect, float slack = 1e-3f) {
  for (const UiVertex& v : mesh.vertices())
    if (v.position.x < rect.x - slack || v.position.x > rect.x + rect.width + slack ||
        v.position.y < rect.y - slack || v.position.y > rect.y + rect.height + slack)
      return false;
  return true;
}

TEST(UiMeshTest, ShapesCoverTheirArea) {
  const Rect box{10, 20, 200, 100};
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    const char* name;
    std::vector<Vec2> outline;
    float area;
  };
  // Rounding swaps four 30 by 30 corners for quarter circles and loses about 773 of 20000. A
  // radius of 500 is held to 50, half the shorter side, which leaves a circle of diameter 100 plus
  // a 100 by 100 square, about 17854.
  const Case cases[] = {
      {"square corners", UiMesh::RoundedRectOutline(box, 0, 4), 200 * 100},
      {"rounded", UiMesh::RoundedRectOutline(box, 30, 16), 200 * 100 - (4 - pi) * 30 * 30},
      {"radius beyond half the side", UiMesh::RoundedRectOutline(box, 500, 16), 100 * 100 * (pi / 4) + 100 * 100},
      {"ellipse", UiMesh::EllipseOutline(box, 256), pi * 100 * 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiMesh hard, soft;
    hard.AddConvex(c.outline, Color::White(), 0);
    soft.AddConvex(c.outline, Color::White(), 1.25f);
    // The outlines are polygons, which lie slightly inside the true curves, hence a relative
    // tolerance.
    EXPECT_NEAR(Area(hard), c.area, c.area * 0.003);
    // The soft edge straddles the outline, so coverage stays about the same.
    EXPECT_NEAR(Area(soft, true), c.area, c.area * 0.005);
  }
}

TEST(UiMeshTest, BandsLeaveTheMiddleOpen) {
  const Rect outer{0, 0, 100, 100}, inner{10, 10, 80, 80};
  UiMesh ring;
  ring.AddBand(UiMesh::EllipseOutline(outer, 128), UiMesh::EllipseOutline(inner, 128), Color::White(), 0);
  const float pi = std::numbers::pi_v<float>;
  EXPECT_NEAR(Area(ring), pi * (50 * 50 - 40 * 40), 20);
  UiMesh mismatched;
  // The two outlines need equal numbers of points; 128 against 64 adds nothing at all.
  mismatched.AddBand(UiMesh::EllipseOutline(outer, 128), UiMesh::EllipseOutline(inner, 64), Color::White(), 0);
  EXPECT_TRUE(mismatched.empty());
}

TEST(UiMeshTest, ClipsToARect) {
  UiMesh mesh;
  mesh.AddQuad({0, 0, 100, 100}, Color::White());
  // This reaches past the quad above and below, so only the sides cut, at 25 and 55, leaving 30 by
  // 100.
  const Rect keep{25, -10, 30, 200};
  mesh.ClipToRect(keep);
  EXPECT_NEAR(Area(mesh), 30 * 100, 0.01);
  EXPECT_TRUE(AllInside(mesh, keep));
  // Texture coordinates follow the cut.
  for (const UiVertex& v : mesh.vertices()) EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-5);
}

TEST(UiMeshTest, SectorsSweepFromTheTop) {
  struct Case {
    float degrees;
    bool clockwise;
    Rect quadrant;  // where the swept area lies, for sweeps within one quadrant
  };
  // The area check below holds only at multiples of 45 degrees, where the cut meets a corner or
  // the middle of a side; 45 leaves a triangle of 50 * 50 / 2 = 1250. Sweeps beyond a half turn
  // touch both halves, so their bounds are the whole square.
  const Case cases[] = {
      {90, true, {50, 0, 50, 50}},   {90, false, {0, 0, 50, 50}},  {45, true, {50, 0, 50, 50}},
      {180, true, {50, 0, 50, 100}}, {270, true, {0, 0, 100, 100}}, {315, false, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    UiMesh mesh;
    mesh.AddQuad({0, 0, 100, 100}, Color::White());
    mesh.ClipToSector({50, 50}, c.degrees, c.clockwise);
    // On a square about its centre each eighth of a turn from the top covers an eighth.
    EXPECT_NEAR(Area(mesh), 10000 * c.degrees / 360, 1);
    EXPECT_TRUE(AllInside(mesh, c.quadrant));
  }
  UiMesh none, all;
  none.AddQuad({0, 0, 100, 100}, Color::White());
  all.AddQuad({0, 0, 100, 100}, Color::White());
  // At 0 and 360 degrees the two edges of the sector coincide, so the direction of the cut alone
  // cannot tell nothing from everything.
  none.ClipToSector({50, 50}, 0, true);
  all.ClipToSector({50, 50}, 360, true);
  EXPECT_TRUE(none.empty());
  EXPECT_NEAR(Area(all), 10000, 0.01);
}

}  // namespace
