/*
 * Checks upright shapes: a circle or a turnable box on the x/z plane, standing between a bottom
 * and a top height. Shapes are built as values by Circle and Box, then asked about rays, other
 * shapes and spheres. Raycast and PushOut report through reference arguments, PushOut by moving
 * the circle's centre itself. In the overlap and push-out tests, touching counts as apart.
 */
#include "platform/physics/collider_shape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The sine and the cosine of 45 degrees, which are equal, so one constant serves both direction
// arguments of Box.
constexpr float kDiagonal = 0.70710678f;

// A 2 x 2 box at the origin turned 45 degrees (a diamond reaching sqrt(2) along each axis).
ColliderShape Diamond() { return ColliderShape::Box(0, 0, 1, 1, kDiagonal, kDiagonal, 0, 2); }

TEST(ColliderShapeTest, ARayEntersATurnedBoxThroughTheFaceItMeets) {
  float distance = 0;
  Vec3 normal;
  // Along z 0 the ray meets the tip at x -1.414, so it travels 5 - 1.414 = 3.586.
  ASSERT_EQ(Diamond().Raycast({-5, 1, 0}, {1, 0, 0}, 100, distance, normal), RayResult::Hit);
  EXPECT_NEAR(distance, 5 - std::sqrt(2.0f), 1e-5);
  EXPECT_NEAR(normal.x, -kDiagonal, 1e-5);
  // Two faces meet at the tip and either may be reported, so only the size of z is checked.
  EXPECT_NEAR(std::fabs(normal.z), kDiagonal, 1e-5);
  EXPECT_EQ(Diamond().Raycast({-5, 1, 1.5f}, {1, 0, 0}, 100, distance, normal), RayResult::Miss)
      << "beside the diamond's tip, inside its bounding square";
  EXPECT_EQ(Diamond().Raycast({0, 1, 0}, {1, 0, 0}, 100, distance, normal), RayResult::StartsInside);
  EXPECT_EQ(Diamond().Raycast({5, 1, 0}, {1, 0, 0}, 100, distance, normal), RayResult::Miss) << "behind the ray";
}

TEST(ColliderShapeTest, FootprintsOverlapOnlyWithAPositiveDepth) {
  struct Case {
    const char* what;
    ColliderShape a, b;
    bool overlap;
  };
  const ColliderShape square = ColliderShape::Box(0, 0, 1, 1, 0, 1, 0, 2);
  // The diamond at x 2.3 reaches 2.3 - 1.414 = 0.886, inside the square's edge at 1. At (2.3, 2.3)
  // its face lies 1 from its centre, but the square's corner is 1.3 * 1.414 = 1.84 away. The
  // circles stand 0.3 or 0.4 off the corner on both axes, 0.42 or 0.57 in all, against a radius of
  // 0.5.
  const Case cases[] = {
      {"two squares overlapping", square, ColliderShape::Box(1.5f, 0, 1, 1, 0, 1, 0, 2), true},
      {"two squares sharing an edge", square, ColliderShape::Box(2, 0, 1, 1, 0, 1, 0, 2), false},
      {"a diamond whose bounding square overlaps a square's corner but not the square",
       ColliderShape::Box(2.3f, 2.3f, 1, 1, kDiagonal, kDiagonal, 0, 2), square, false},
      {"a diamond's tip in a square", ColliderShape::Box(2.3f, 0, 1, 1, kDiagonal, kDiagonal, 0, 2), square, true},
      {"a circle touching a square's side", ColliderShape::Circle(1.5f, 0, 0.5f, 0, 2), square, false},
      {"a circle into a square's corner", ColliderShape::Circle(1.3f, 1.3f, 0.5f, 0, 2), square, true},
      {"a circle off a square's corner", ColliderShape::Circle(1.4f, 1.4f, 0.5f, 0, 2), square, false},
      {"over each other but at different heights", ColliderShape::Circle(0, 0, 0.5f, 2, 3), square, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.what;
    EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.what << " (the other way round)";
  }
}

TEST(ColliderShapeTest, ASphereMeetsAPrismWithTheSliceAtItsHeights) {
  const ColliderShape pillar = ColliderShape::Circle(0, 0, 0.5f, 1, 3);
  EXPECT_TRUE(pillar.OverlapsSphere({0, 0.5f, 0}, 1)) << "reaches up into its bottom";
  // 0.6 below the bottom a sphere of radius 1 is a disc of radius 0.8 there: it reaches 1.3.
  EXPECT_TRUE(pillar.OverlapsSphere({1.25f, 0.4f, 0}, 1));
  EXPECT_FALSE(pillar.OverlapsSphere({1.35f, 0.4f, 0}, 1));
  EXPECT_FALSE(pillar.OverlapsSphere({0, 0, 0}, 1)) << "only touches its bottom";
}

TEST(ColliderShapeTest, PushOutLeavesACircleTouching) {
  struct Case {
    const char* what;
    ColliderShape wall;
    float x, z;
    float expectedX, expectedZ;
  };
  const ColliderShape square = ColliderShape::Box(0, 0, 1, 1, 0, 1, 0, 2);
  // From (0.2, 0.9) the z face is 0.1 away and the x face 0.8, so the circle leaves through z, to
  // 1 + 0.5. A dead centre gives no direction, and the expected way out is fixed as +x.
  const Case cases[] = {
      {"out of a square's side", square, 1.2f, 0.3f, 1.5f, 0.3f},
      {"centre inside, nearest face first", square, 0.2f, 0.9f, 0.2f, 1.5f},
      {"off a corner, along the diagonal", square, 1.2f, 1.2f, 1 + 0.5f * kDiagonal, 1 + 0.5f * kDiagonal},
      {"out of a circle", ColliderShape::Circle(0, 0, 1, 0, 2), 0, 1.2f, 0, 1.5f},
      {"dead centre in a circle: some way out", ColliderShape::Circle(0, 0, 1, 0, 2), 0, 0, 1.5f, 0},
  };
  for (const Case& c : cases) {
    float x = c.x, z = c.z;
    EXPECT_TRUE(c.wall.PushOut(x, z, 0.5f)) << c.what;
    EXPECT_NEAR(x, c.expectedX, 1e-5) << c.what;
    EXPECT_NEAR(z, c.expectedZ, 1e-5) << c.what;
    // A second push must find nothing, so rounding in the first may not leave a depth that counts.
    EXPECT_FALSE(c.wall.PushOut(x, z, 0.5f)) << c.what << ": nothing more to do";
  }
}

TEST(ColliderShapeTest, ShapesWithNumbersThatAreNotFiniteAreTold) {
  EXPECT_TRUE(ColliderShape::Circle(1, 2, 0.5f, 0, 2).IsFinite());
  EXPECT_FALSE(ColliderShape::Circle(std::nanf(""), 2, 0.5f, 0, 2).IsFinite());
  EXPECT_FALSE(ColliderShape::Box(0, 0, INFINITY, 1, 0, 1, 0, 2).IsFinite());
}

}  // namespace
