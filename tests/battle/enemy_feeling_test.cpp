/*
 * Runs a knock-back coroutine frame by frame on a bare enemy made of a character controller, a
 * gravity-free rigidbody and the feeling component. A first step lets the mover take the lead;
 * after that, collision detection and the kinematic flag show which of the two holds the enemy.
 */
#include "battle/enemy_feeling.h"

#include <gtest/gtest.h>

#include "harness.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"

namespace {

struct KnockBackTest : Harness {
  EnemyFeeling* feeling;
  CharacterController* mover;
  Rigidbody* body;

  KnockBackTest() {
    Scene::BuildScope build(scene());
    GameObject* enemy = scene().CreateObject("Enemy");
    mover = enemy->AddComponent<CharacterController>();
    body = enemy->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    feeling = enemy->AddComponent<EnemyFeeling>();
    feeling->knockbackControllerOffTime = 0.5f;
  }
  Vec3 Position() const { return feeling->transform().position(); }
};

TEST(EnemyFeelingTest, AKnockBackHandsTheEnemyToPhysicsForTheSetTimeThenBackToItsMover) {
  KnockBackTest t;
  t.Step();
  EXPECT_TRUE(t.body->isKinematic()) << "the mover leads until a knock-back";
  t.feeling->StartRoutine(t.feeling->KnockBack({4, 0, 0}));
  t.Step();
  EXPECT_FALSE(t.mover->detectCollisions());
  EXPECT_FALSE(t.body->isKinematic());
  EXPECT_GT(t.Position().x, 0);
  // 0.3 s is short of the 0.5 s off time, and the second 0.3 s brings the total to about 0.6 s, so
  // the two sets of checks fall on either side of the hand-back.
  t.StepSeconds(0.3);
  EXPECT_FALSE(t.mover->detectCollisions()) << "still within the off time";
  const float pushedTo = t.Position().x;
  t.StepSeconds(0.3);
  EXPECT_TRUE(t.mover->detectCollisions());
  EXPECT_TRUE(t.body->isKinematic());
  EXPECT_GT(t.Position().x, pushedTo);
  const Vec3 rest = t.Position();
  t.StepSeconds(0.2);
  EXPECT_NEAR(Vec3::Distance(t.Position(), rest), 0, 1e-5f) << "at rest once the mover has it again";
  EXPECT_NEAR(rest.z, 0, 1e-5f);
}

TEST(EnemyFeelingTest, AnEnemyPooledDuringAKnockBackComesBackOnItsMover) {
  KnockBackTest t;
  t.Step();
  t.feeling->StartRoutine(t.feeling->KnockBack({4, 0, 0}));
  t.Step();
  t.feeling->gameObject().SetActive(false);
  t.StepSeconds(1);
  t.feeling->gameObject().SetActive(true);
  // No frame runs between reactivation and these checks, so the mover must already have the enemy
  // back by then.
  EXPECT_TRUE(t.mover->detectCollisions());
  EXPECT_TRUE(t.body->isKinematic());
}

}  // namespace
