// Steering: full speed at any deflection, sliding along walls, turning toward the stick or a
// locked enemy, the weak gravity, the idle/run switch, no joystick, and death.

#include <gtest/gtest.h>

#include <cmath>

#include "character/movement_sm.h"
#include "character_fixture.h"

namespace character_test {
namespace {

TEST(CharControlTest, AHalfDeflectedStickMovesAtFullSpeedAndWallsAreSlidAlong) {
  CharacterFixture h;
  h.Build();
  MovementSM& sm = *h.control()->movementSM;
  EXPECT_EQ(sm.currentState, &sm.Idle);
  h.Hold({0.5f, 0});
  EXPECT_EQ(sm.currentState, &sm.Run);
  EXPECT_TRUE(h.animator()->GetBool("Run"));
  const Vec3 start = h.hero->transform().position();
  h.StepSeconds(1);
  const Vec3 moved = h.hero->transform().position() - start;
  EXPECT_NEAR(moved.x, 5, 0.01) << "movementSpeed 5 of the stats, one second";
  EXPECT_NEAR(moved.z, 0, 1e-3);
  EXPECT_NEAR(h.hero->transform().position().y, 0, 1e-3) << "stands on the ground";

  // A wall ahead and the stick up and right: the character slides along the wall.
  const float wallX = h.hero->transform().position().x + 2;
  h.AddWall({wallX, 0, 0}, {1, 3, 40});
  h.Move(kStickCentre + Vec2{1, -1} * kStickRadius);
  h.StepSeconds(2);
  const Vec3 after = h.hero->transform().position();
  EXPECT_LE(after.x, wallX - 0.5f - 0.5f + 1e-3) << "stopped by the wall";
  EXPECT_GT(after.z, 5) << "slid along it";

  h.LetGo();
  EXPECT_EQ(sm.currentState, &sm.Idle);
  EXPECT_FALSE(h.animator()->GetBool("Run"));
}

TEST(CharControlTest, ReleasedStickKeepsFacingAndLookAheadALockTurnsTowardTheEnemy) {
  CharacterFixture h;
  h.Build();
  h.Hold({1, 0});
  h.StepSeconds(0.5);
  h.LetGo();
  const Vec3 facing = h.hero->transform().forward();
  const Vec3 lookAhead = h.camera->ModifiedOffsetDirection();
  EXPECT_NEAR(facing.x, 1, 1e-2);
  h.StepSeconds(1);
  EXPECT_NEAR(Vec3::Distance(h.hero->transform().forward(), facing), 0, 1e-5);
  EXPECT_EQ(h.camera->ModifiedOffsetDirection(), lookAhead);

  // Locked on an enemy behind it: one frame turns by clamp(12 dt) of the way.
  MeleeEnemy* enemy = h.AddEnemy(h.hero->transform().position() + Vec3{0, 0, -20});
  h.control()->LockOn(&enemy->gameObject());
  const Vec3 before = h.hero->transform().forward();
  h.Step();
  const float t = 12.0f / 60;
  const Vec3 expected = (before + (Vec3{0, 0, -20}.Normalized() * 20 - before) * t).Normalized();
  EXPECT_NEAR(Vec3::Distance(h.hero->transform().forward(), expected), 0, 0.02);
  EXPECT_EQ(h.camera->ModifiedOffsetDirection(), Vec3{}) << "no movement: no look-ahead";
  h.StepSeconds(1);
  EXPECT_NEAR(h.hero->transform().forward().z, -1, 1e-3);
}

TEST(CharControlTest, GravityIsAHundredthOfTheWorldsAndGroundStopsOnlyAFall) {
  CharacterFixture h;
  h.Build();
  // Lifted well clear of the ground: it gains -9.81 x 0.01 x t.
  h.hero->transform().SetPosition({0, 50, 0});
  h.StepSeconds(1);
  EXPECT_NEAR(h.control()->VerticalVelocity().y, -0.0981, 2e-3);
  EXPECT_FALSE(h.control()->IsGrounded());
  // Back on the ground, the fall speed is gone at the next check.
  h.hero->transform().SetPosition({0, 0, 0});
  h.Step(2);
  EXPECT_TRUE(h.control()->IsGrounded());
  EXPECT_NEAR(h.control()->VerticalVelocity().y, -9.81 * 0.01 / 60, 1e-5);
}

TEST(CharControlTest, AttackSpeedZeroIsIgnoredAndAnEarlySwitchDoesNothing) {
  CharacterFixture h;
  h.Build();
  MovementSM& sm = *h.control()->movementSM;
  sm.UpdateAttackSpeed(2);
  EXPECT_FLOAT_EQ(h.animator()->GetFloat("speedMultiplier"), 2);
  sm.UpdateAttackSpeed(0);
  EXPECT_FLOAT_EQ(h.animator()->GetFloat("speedMultiplier"), 2);

  MovementSM& fresh = *h.hero->AddComponent<MovementSM>();
  fresh.SwitchState(fresh.Run);
  EXPECT_EQ(fresh.currentState, nullptr) << "before its first frame";
  h.Step();
  EXPECT_EQ(fresh.currentState, &fresh.Idle);
}

TEST(CharControlTest, NoJoystickIsReportedAndTheCharacterStandsStill) {
  CharacterFixture h;
  h.Build(TestStats(), false);
  EXPECT_TRUE(h.log.HasWarning("Joystick Missing"));
  const Vec3 start = h.hero->transform().position();
  h.StepSeconds(1);
  EXPECT_NEAR(Vec3::Distance(h.hero->transform().position(), start), 0, 1e-3);
}

TEST(CharControlTest, DeathLetsGoOfTheStickPlaysDeathAndRemovesTheControl) {
  CharacterFixture h;
  h.Build();
  h.Hold({0, 1});
  int ups = 0;
  h.stick->onPointerUp.Subscribe([&] { ++ups; });
  h.health()->GetDamage(1000);
  h.StepSeconds(0.35);  // the death delay
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(h.stick->gameObject().activeSelf());
  EXPECT_EQ(h.hero->GetComponent<CharControl>(), nullptr);
  EXPECT_EQ(h.hero->GetComponent<MovementSM>(), nullptr);
  EXPECT_EQ(h.animator()->CurrentState(0)->name, "Death");
}

}  // namespace
}  // namespace character_test
