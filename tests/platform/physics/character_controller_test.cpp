/*
 * Tests how Move carries a character through a small physics world and where it ends up. The
 * expected positions are worked out from the face of an obstacle less the mover's radius, 0.5
 * unless a test changes it. Slices imitate a frame loop, while single large moves check that
 * nothing is jumped over and that the world is up to date at once. Tests driven by a table build a
 * new world for each case, so one case cannot affect another.
 */
#include "platform/physics/character_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/physics/physics_fixture.h"

namespace {

class CharacterControllerTest : public ::testing::Test, protected PhysicsFixture {
 protected:
  Vec3 Feet(const CharacterController* mover) { return mover->transform().position(); }
  // Moves in equal slices, as a frame loop would.
  void MoveInSteps(CharacterController* mover, Vec3 total, int steps) {
    // The slices are rounded floats, so their sum can differ slightly from the total; most checks
    // after such a walk allow a small tolerance.
    for (int i = 0; i < steps; ++i) mover->Move(total * (1.0f / steps));
  }
};

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
  Box("Wall", {0, 0, 5}, {20, 2, 1}, kObstacle);  // its near face at z 4.5
  // The wall holds the mover at 4.5 - 0.5 = 4.0, so of the 2 units asked for in z just 0.1 is
  // possible, while the 2 units in x are free.
  CharacterController* mover = Mover("Mover", {0, 0, 3.9f}, kPlayer);
  MoveInSteps(mover, {2, 0, 2}, 40);
  const Vec3 feet = Feet(mover);
  EXPECT_NEAR(feet.z, 4.0f, 1e-4) << "held at the wall's face";
  EXPECT_NEAR(feet.x, 2.0f, 1e-4) << "the part of the motion along the wall is kept";
  EXPECT_EQ(feet.y, 0.0f);
}

TEST_F(CharacterControllerTest, StopsAgainstAnotherMoverWithoutPushingIt) {
  CharacterController* walker = Mover("Walker", {0, 0, 0}, kEnemy);
  CharacterController* standing = Mover("Standing", {0, 0, 3}, kEnemy);
  MoveInSteps(walker, {0, 0, 4}, 40);
  // Two radii of 0.5 keep the centres 1 apart, so the walker stops at 3 - 1 = 2.
  EXPECT_NEAR(Feet(walker).z, 2.0f, 1e-4);
  EXPECT_NEAR(Feet(walker).x, 0.0f, 1e-6);
  EXPECT_EQ(Feet(standing), (Vec3{0, 0, 3}));
}

TEST_F(CharacterControllerTest, StopsInACorner) {
  Box("North", {0, 0, 3}, {10, 2, 1}, kObstacle);
  Box("East", {3, 0, 0}, {1, 2, 10}, kObstacle);
  CharacterController* mover = Mover("Mover", {0, 0, 0}, kPlayer);
  // Both near faces lie at 3 - 0.5 = 2.5, which leaves 2.0 on each axis. Sliding along one wall
  // leads into the other, so the slide itself must be checked for hits too.
  MoveInSteps(mover, {4, 0, 4}, 60);
  EXPECT_NEAR(Feet(mover).x, 2.0f, 1e-4);
  EXPECT_NEAR(Feet(mover).z, 2.0f, 1e-4);
}

TEST_F(CharacterControllerTest, AFastMoveDoesNotPassThroughAThinWall) {
  Box("Sheet", {0, 0, 5}, {20, 2, 0.05f}, kObstacle);
  CharacterController* mover = Mover("Mover", {0, 0, 0}, kPlayer);
  // One move of 10 units against a sheet 0.05 thick. A check at the end point alone would find
  // free space at z 10, so the path between has to be tested.
  mover->Move({0, 0, 10});
  EXPECT_NEAR(Feet(mover).z, 5 - 0.025f - 0.5f, 1e-4);
}

TEST_F(CharacterControllerTest, WhatStopsAMoverAndWhatItPasses) {
  struct Case {
    const char* what;
    std::function<void(PhysicsFixture&, CharacterController& mover)> arrange;
    float expectedZ;  // after trying to walk from z 0 to z 4 past something at z 2
    float expectedY;
  };
  const float stopped = 2 - 0.5f - 0.5f;  // in front of a 1-deep box at z 2
  // A box is placed by the middle of its base: the sign at y 2.5 therefore clears a head at 2. The
  // low step reaches from z 2 to z 12, so the mover still stands on it at z 4, with y at 0.2.
  const Case cases[] = {
      {"a wall on a layer that meets the mover's",
       [](PhysicsFixture& f, CharacterController&) { f.Box("Wall", {0, 0, 2}, {4, 2, 1}, kObstacle); }, stopped, 0},
      {"a wall whose layer the matrix keeps apart",
       [](PhysicsFixture& f, CharacterController&) {
         f.Box("Wall", {0, 0, 2}, {4, 2, 1}, kObstacle);
         f.physics().layerMatrix().SetCollision(kObstacle, kPlayer, false);
       },
       4, 0},
      {"a trigger", [](PhysicsFixture& f, CharacterController&) { f.Circle("Shot", {0, 0, 2}, 0.5f, 2, kProjectile, true); }, 4,
       0},
      {"another mover with its collisions off",
       [](PhysicsFixture& f, CharacterController&) {
         f.Mover("Ghost", {0, 0, 2}, kEnemy)->SetDetectCollisions(false);
       },
       4, 0},
      {"anything, with its own collisions off",
       [](PhysicsFixture& f, CharacterController& mover) {
         f.Box("Wall", {0, 0, 2}, {4, 2, 1}, kObstacle);
         mover.SetDetectCollisions(false);
       },
       4, 0},
      {"a box hanging above its head",
       [](PhysicsFixture& f, CharacterController&) { f.Box("Sign", {0, 2.5f, 2}, {4, 1, 1}, kObstacle); }, 4, 0},
      {"a step lower than its step offset: it climbs",
       [](PhysicsFixture& f, CharacterController&) { f.Box("Step", {0, 0, 7}, {4, 0.2f, 10}, kObstacle); }, 4, 0.2f},
      {"a step higher than its step offset",
       [](PhysicsFixture& f, CharacterController&) { f.Box("Step", {0, 0, 2}, {4, 0.5f, 1}, kObstacle); }, stopped, 0},
      {"a disabled wall",
       [](PhysicsFixture& f, CharacterController&) {
         f.Box("Wall", {0, 0, 2}, {4, 2, 1}, kObstacle)->SetEnabled(false);
       },
       4, 0},
  };
  for (const Case& c : cases) {
    // A world of its own for each case, separate from the one the test class inherits.
    PhysicsFixture f;
    CharacterController* mover = f.Mover("Mover", {0, 0, 0}, kPlayer);
    c.arrange(f, *mover);
    for (int i = 0; i < 40; ++i) mover->Move({0, 0, 0.1f});
    EXPECT_NEAR(mover->transform().position().z, c.expectedZ, 1e-4) << c.what;
    EXPECT_NEAR(mover->transform().position().y, c.expectedY, 1e-6) << c.what;
  }
}

TEST_F(CharacterControllerTest, FallsOntoAFloorAndRisesOnlyToACeiling) {
  Box("Floor", {0, -1, 0}, {50, 1, 50}, kObstacle);
  Box("Ceiling", {0, 3, 0}, {50, 1, 50}, kObstacle);
  CharacterController* mover = Mover("Mover", {0, 0.5f, 0}, kPlayer);
  mover->Move({0, -2, 0});
  EXPECT_EQ(Feet(mover).y, 0.0f);
  // Each call also presses slightly into the floor. That blocked part must not cost the sideways
  // part, so 100 steps of 0.01 add up to 1.0.
  for (int i = 0; i < 100; ++i) mover->Move({0.01f, -0.001f, 0});  // a weak gravity while walking
  EXPECT_EQ(Feet(mover).y, 0.0f) << "stays on the floor";
  EXPECT_NEAR(Feet(mover).x, 1.0f, 1e-4) << "and walks over it freely";
  // From the floor the head is at 2, and the ceiling's underside at 3 leaves room for 1 of the 5
  // units.
  mover->Move({0, 5, 0});
  EXPECT_NEAR(Feet(mover).y, 1.0f, 1e-6) << "its head (height 2) stops at the ceiling at 3";
}

TEST_F(CharacterControllerTest, MovesAtOnceAndQueriesSeeItAtOnce) {
  CharacterController* mover = Mover("Mover", {0, 0, 0}, kPlayer);
  mover->Move({10, 0, 0});
  EXPECT_EQ(Feet(mover), (Vec3{10, 0, 0}));
  // No simulation step runs between the move and this query, so Move itself has to update the
  // world, both at the new place and at the old one.
  EXPECT_TRUE(physics().CheckSphere({10, 1, 0}, 0.2f, LayerBit(kPlayer)));
  EXPECT_FALSE(physics().CheckSphere({0, 1, 0}, 0.2f, LayerBit(kPlayer)));
}

TEST_F(CharacterControllerTest, APlacedMoverMovesFromWhereItWasPut) {
  CharacterController* mover = Mover("Mover", {0, 0, 0}, kPlayer);
  // Writes the transform directly, past the controller. If Move went by a position remembered from
  // before, it would end at x 1 instead of x 6.
  mover->transform().localPosition = {5, 0, 5};  // a spawn point, no step in between
  mover->Move({1, 0, 0});
  EXPECT_EQ(Feet(mover), (Vec3{6, 0, 5}));
}

TEST_F(CharacterControllerTest, ADisabledOrInactiveMoverDoesNotMove) {
  struct Case {
    const char* what;
    std::function<void(CharacterController&)> switchOff;
  };
  const Case cases[] = {
      {"disabled", [](CharacterController& m) { m.SetEnabled(false); }},
      {"object inactive", [](CharacterController& m) { m.gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    CharacterController* mover = f.Mover("Mover", {0, 0, 0}, kPlayer);
    c.switchOff(*mover);
    // Either way of switching off has two effects: Move does nothing, and the body no longer turns
    // up in queries.
    mover->Move({1, 0, 0});
    EXPECT_EQ(mover->transform().position(), (Vec3{})) << c.what;
    EXPECT_FALSE(f.physics().CheckSphere({0, 1, 0}, 0.2f)) << c.what << ": out of the world";
  }
}

TEST_F(CharacterControllerTest, AMotionThatIsNotFiniteIsIgnored) {
  CharacterController* mover = Mover("Mover", {1, 0, 1}, kPlayer);
  // Comparisons with NaN are false, so a plain range check may let it through, and once in a
  // position it would spoil each later sum.
  mover->Move({std::nanf(""), 0, 0});
  mover->Move({0, std::numeric_limits<float>::infinity(), 0});
  EXPECT_EQ(Feet(mover), (Vec3{1, 0, 1}));
}

TEST_F(CharacterControllerTest, ASizeChangeReachesTheWorldAtOnce) {
  Box("Wall", {0, 0, 5}, {20, 2, 1}, kObstacle);
  CharacterController* mover = Mover("Mover", {0, 0, 0}, kPlayer);
  mover->SetRadius(1.5f);
  // The small sphere spans x 1.35 to 1.45, inside the new radius of 1.5 but well outside the old
  // 0.5. The walk then ends at 4.5 - 1.5 = 3.0.
  EXPECT_TRUE(physics().CheckSphere({1.4f, 1, 0}, 0.05f, LayerBit(kPlayer)));
  MoveInSteps(mover, {0, 0, 5}, 20);
  EXPECT_NEAR(Feet(mover).z, 3.0f, 1e-4);
}

}  // namespace
