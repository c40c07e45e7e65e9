/*
 * Steps small scenes at a fixed rate and compares where bodies end up with simple arithmetic. A
 * dynamic body takes up velocity, forces and gravity and moves its transform; a kinematic one
 * leaves the transform to the game. A finite position written between steps becomes the new
 * starting point. Walls and floors stop a moving body unless the layer matrix keeps them apart or
 * their heights do not overlap.
 */
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/physics/physics_fixture.h"

namespace {

// Fifty steps make one second, so after Steps(50) a constant speed equals the distance travelled.
constexpr double kStep = 0.02;

class RigidbodyTest : public ::testing::Test, protected PhysicsFixture {
 protected:
  // A ball that physics moves: a solid cylinder 0.5 across and 1 tall on a dynamic body.
  Rigidbody* Ball(Vec3 position, int layer = kProjectile) {
    CircleCollider* ball = Circle("Ball", position, 0.25f, 1, layer);
    return ball->gameObject().AddComponent<Rigidbody>();
  }
  Vec3 Where(const Rigidbody* body) { return body->transform().position(); }
  void Steps(int count) { h.Step(count, kStep); }
};

TEST_F(RigidbodyTest, ADynamicBodyKeepsItsVelocity) {
  Rigidbody* ball = Ball({0, 0, 0});
  ball->SetUseGravity(false);
  ball->SetVelocity({3, 0, -1});
  Steps(50);
  EXPECT_NEAR(Where(ball).x, 3, 1e-3);
  EXPECT_NEAR(Where(ball).z, -1, 1e-3);
  EXPECT_NEAR(ball->velocity().x, 3, 1e-4);
}

TEST_F(RigidbodyTest, ForcesImpulsesAndVelocityChangesWeighTheMassDifferently) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // of a body of mass 2 after one step, pushed with 4 along x
  };
  // With mass 2 and a push of 4, a force gives 4 / 2 * 0.02 = 0.04, an impulse 4 / 2 = 2, and a
  // velocity change the full 4 whatever the mass.
  const Case cases[] = {
      {ForceMode::Force, 4.0f / 2 * 0.02f},
      {ForceMode::Impulse, 4.0f / 2},
      {ForceMode::VelocityChange, 4},
  };
  for (const Case& c : cases) {
    // Each case gets a world of its own, as the balls all start at the origin and would otherwise
    // overlap.
    PhysicsFixture f;
    Rigidbody* ball = f.Circle("Ball", {}, 0.25f, 1)->gameObject().AddComponent<Rigidbody>();
    ball->SetUseGravity(false);
    ball->SetMass(2);
    ball->AddForce({4, 0, 0}, c.mode);
    f.h.Step(1, kStep);
    EXPECT_NEAR(ball->velocity().x, c.expectedSpeed, 1e-4) << static_cast<int>(c.mode);
    f.h.Step(1, kStep);
    EXPECT_NEAR(ball->velocity().x, c.expectedSpeed, 1e-4) << "a force lasts one step only";
  }
}

TEST_F(RigidbodyTest, AKinematicBodyGoesOnlyWhereTheGamePutsIt) {
  Rigidbody* ball = Ball({0, 0, 0});
  ball->SetIsKinematic(true);
  ball->SetVelocity({5, 0, 0});
  ball->AddForce({100, 0, 0}, ForceMode::Impulse);
  Steps(10);
  EXPECT_EQ(Where(ball), (Vec3{}));
  ball->transform().localPosition = {4, 0, 4};
  Steps(10);
  EXPECT_EQ(Where(ball), (Vec3{4, 0, 4}));
}

TEST_F(RigidbodyTest, TheKinematicSwitchStartsAndStopsTheSimulation) {
  Rigidbody* ball = Ball({0, 0, 0});
  ball->SetUseGravity(false);
  ball->SetIsKinematic(true);
  ball->SetIsKinematic(false);
  ball->AddForce({2, 0, 0}, ForceMode::Impulse);
  Steps(50);
  EXPECT_NEAR(Where(ball).x, 2, 1e-3);
  ball->SetIsKinematic(true);
  EXPECT_EQ(ball->velocity(), (Vec3{})) << "a kinematic body is at rest";
  Steps(50);
  EXPECT_NEAR(Where(ball).x, 2, 1e-3);
  ball->SetIsKinematic(false);
  // Had the old speed of 2 come back, the ball would end at x 4.
  Steps(50);
  EXPECT_NEAR(Where(ball).x, 2, 1e-3) << "and starts again from rest";
}

TEST_F(RigidbodyTest, FallsWithGravityAndLandsOnTheFloor) {
  Box("Floor", {0, -1, 0}, {50, 1, 50}, kObstacle);
  Rigidbody* ball = Ball({0, 5, 0});
  Steps(10);
  EXPECT_NEAR(ball->velocity().y, -9.81f * 0.2f, 1e-3);
  EXPECT_LT(Where(ball).y, 5);
  // The fall from 5 takes about sqrt(2 * 5 / 9.81) = 1 second and the 110 steps in all last 2.2,
  // so the ball has long landed. Its origin is at its bottom, hence y 0 at rest.
  Steps(100);
  EXPECT_NEAR(Where(ball).y, 0.0f, 1e-5) << "it rests on the floor's top";
  EXPECT_EQ(ball->velocity().y, 0.0f);

  Rigidbody* floating = Ball({5, 5, 5});
  floating->SetUseGravity(false);
  Steps(50);
  EXPECT_EQ(Where(floating).y, 5.0f);
}

TEST_F(RigidbodyTest, TheWorldsGravityCanBeChanged) {
  physics().SetGravity({0, -1, 0});
  Rigidbody* ball = Ball({0, 5, 0});
  Steps(50);
  EXPECT_NEAR(ball->velocity().y, -1, 1e-3);
  physics().SetGravity({2, 0, 0});  // sideways, in the ground plane
  // Clears the fall of the first second, so the y check below shows that sideways gravity adds
  // nothing downwards.
  ball->SetVelocity({});
  Steps(50);
  EXPECT_NEAR(ball->velocity().x, 2, 1e-3);
  EXPECT_NEAR(ball->velocity().y, 0, 1e-6);
}

TEST_F(RigidbodyTest, SolidWallsStopItWhereLayersMeetAndHeightsOverlap) {
  struct Case {
    const char* what;
    float wallBase;
    bool keepLayersApart;
    bool stopped;
  };
  // The near face at 2.5 less the radius of 0.25 stops the centre at 2.25; unhindered it reaches
  // 5. The hanging wall starts at 1.5, above the ball's top at 1.
  const Case cases[] = {
      {"a wall in its way", 0, false, true},
      {"a wall the matrix keeps apart from it", 0, true, false},
      {"a wall hanging above it", 1.5f, false, false},
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    f.Box("Wall", {3, c.wallBase, 0}, {1, 2, 10}, kObstacle);  // near face at x 2.5
    Rigidbody* ball = f.Circle("Ball", {}, 0.25f, 1, kEnemy)->gameObject().AddComponent<Rigidbody>();
    ball->SetUseGravity(false);
    if (c.keepLayersApart) f.physics().layerMatrix().SetCollision(kObstacle, kEnemy, false);
    ball->SetVelocity({5, 0, 0});
    f.h.Step(50, kStep);
    const float x = ball->transform().position().x;
    if (c.stopped) {
      // One step covers 0.1, so 0.02 asks for a stop at the face and not a whole step before it.
      EXPECT_NEAR(x, 2.25f, 0.02f) << c.what;
    } else {
      EXPECT_NEAR(x, 5, 1e-3) << c.what;
    }
  }
}

TEST_F(RigidbodyTest, ABodyMovedByHandGoesOnFromThere) {
  Rigidbody* ball = Ball({0, 0, 0});
  ball->SetUseGravity(false);
  ball->SetVelocity({1, 0, 0});
  Steps(10);
  // The velocity survives the move, so one second at speed 1 leads from -10 to -9.
  ball->transform().localPosition = {-10, 0, 3};
  Steps(50);
  EXPECT_NEAR(Where(ball).x, -9, 1e-3);
  EXPECT_NEAR(Where(ball).z, 3, 1e-4);
}

TEST_F(RigidbodyTest, AKnockBackLeavesTheMoverWhereTheBodyStopped) {
  // A mover with a kinematic body: collisions off, the body dynamic, an impulse, then back.
  Box("Floor", {0, -1, 0}, {50, 1, 50}, kObstacle);
  CharacterController* mover = Mover("Enemy", {0, 0, 0}, kEnemy);
  Rigidbody* body = mover->gameObject().AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  mover->SetDetectCollisions(false);
  body->SetIsKinematic(false);
  body->AddForce({0, 0, 4}, ForceMode::Impulse);
  // Half a second at speed 4 carries the body to z 2.
  Steps(25);
  mover->SetDetectCollisions(true);
  body->SetIsKinematic(true);
  EXPECT_NEAR(mover->transform().position().z, 2, 1e-3);
  Steps(25);
  // Move must start from where the body stopped; a mover that kept its own old position would show
  // z 0 here.
  mover->Move({1, 0, 0});
  EXPECT_NEAR(mover->transform().position().x, 1, 1e-5);
  EXPECT_NEAR(mover->transform().position().z, 2, 1e-3);
}

TEST_F(RigidbodyTest, ValuesThatAreNotFiniteAreIgnored) {
  Rigidbody* ball = Ball({0, 0, 0});
  ball->SetUseGravity(false);
  ball->SetVelocity({1, 0, 0});
  // One bad component rejects the whole vector, and the earlier velocity stays.
  ball->SetVelocity({std::nanf(""), 0, 0});
  ball->AddForce({0, std::numeric_limits<float>::infinity(), 0}, ForceMode::Impulse);
  ball->SetMass(std::nanf(""));
  EXPECT_EQ(ball->velocity(), (Vec3{1, 0, 0}));
  EXPECT_EQ(ball->mass(), 1.0f);
  ball->transform().localPosition = {std::nanf(""), 0, 0};
  Steps(5);  // the simulation keeps its last good pose
  ball->transform().localPosition = {0, 0, 0};
  Steps(50);
  EXPECT_NEAR(Where(ball).x, 1, 0.05);
}

}  // namespace
