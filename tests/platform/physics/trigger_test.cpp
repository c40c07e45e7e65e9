// Trigger contacts: found after each physics step, told once per new contact to the enabled
// components of both objects, and never to an object that went away meanwhile.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/physics/physics_fixture.h"

namespace {

using Log = std::vector<std::string>;


// Writes "<own object><<other object>" for every contact it hears of.
struct ContactLog : Component {
  Log* log = nullptr;
  std::function<void(ContactLog& self, Collider& other)> onEnter;
  void OnTriggerEnter(Collider& other) override {
    log->push_back(gameObject().name + "<" + other.gameObject().name);
    if (auto call = onEnter) call(*this, other);
  }
};

class TriggerTest : public ::testing::Test, protected PhysicsFixture {
 protected:
  // A shot: a small trigger ball on a dynamic body that flies without gravity.
  CircleCollider* Shot(const std::string& name, Vec3 position, Vec3 velocity) {
    CircleCollider* ball = Circle(name, position, 0.15f, 0.3f, kProjectile, true);
    Rigidbody* body = ball->gameObject().AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->AddForce(velocity, ForceMode::VelocityChange);
    Listen(ball->gameObject());
    return ball;
  }
  CharacterController* Enemy(const std::string& name, Vec3 feet) {
    CharacterController* enemy = Mover(name, feet, kEnemy);
    Listen(enemy->gameObject());
    return enemy;
  }
  ContactLog* Listen(GameObject& object) {
    ContactLog* listener = object.AddComponent<ContactLog>();
    listener->log = &log;
    return listener;
  }

  Log log;
};

TEST_F(TriggerTest, AContactIsToldOnceToBothSidesWhileItLasts) {
  Enemy("Enemy", {0, 0, 2});
  Shot("Shot", {0, 1, 0}, {0, 0, 5});  // reaches the enemy after about 0.2 s, inside it for 0.26 s
  h.StepSeconds(1);
  EXPECT_EQ(log, (Log{"Shot<Enemy", "Enemy<Shot"}));
}

TEST_F(TriggerTest, EachNewContactIsToldAgain) {
  Enemy("First", {0, 0, 2});
  Enemy("Second", {0, 0, 5});
  CircleCollider* shot = Shot("Shot", {0, 1, 0}, {0, 0, 10});
  h.StepSeconds(1);
  EXPECT_EQ(log, (Log{"Shot<First", "First<Shot", "Shot<Second", "Second<Shot"}));

  log.clear();
  shot->gameObject().GetComponent<Rigidbody>()->SetVelocity({});
  shot->transform().localPosition = {0, 1, 2};  // back into the first
  h.Step(5);
  EXPECT_EQ(log, (Log{"Shot<First", "First<Shot"}));
}

TEST_F(TriggerTest, NothingMoreAfterAnObjectIsDestroyedInACallback) {
  // Two enemies touched in the same step; the shot destroys itself at its first impact.
  Enemy("Left", {-0.4f, 0, 2});
  Enemy("Right", {0.4f, 0, 2});
  CircleCollider* shot = Shot("Shot", {0, 1, 0}, {0, 0, 5});
  shot->GetComponent<ContactLog>()->onEnter = [](ContactLog& self, Collider&) { self.Destroy(&self.gameObject()); };
  h.StepSeconds(1);
  ASSERT_EQ(log.size(), 1u) << "the first impact only, on the shot's side";
  EXPECT_TRUE(log[0] == "Shot<Left" || log[0] == "Shot<Right") << log[0];
  EXPECT_TRUE(h.scene().Find("Shot") == nullptr);
}

TEST_F(TriggerTest, NothingMoreAfterAnObjectIsDeactivatedInACallback) {
  // A pooled shot goes back to its pool (inactive) at its first impact; the pool hands it
  // out again later and it meets the enemy anew.
  Enemy("Left", {-0.4f, 0, 2});
  Enemy("Right", {0.4f, 0, 2});
  CircleCollider* shot = Shot("Shot", {0, 1, 0}, {0, 0, 5});
  shot->GetComponent<ContactLog>()->onEnter = [](ContactLog& self, Collider&) {
    self.gameObject().SetActive(false);
  };
  h.StepSeconds(1);
  ASSERT_EQ(log.size(), 1u);

  log.clear();
  shot->transform().localPosition = {-0.4f, 1, 2};
  shot->gameObject().SetActive(true);
  h.Step(3);
  EXPECT_EQ(log, (Log{"Shot<Left"}));
}

TEST_F(TriggerTest, AnObjectDestroyedBeforeTheStepHearsNothing) {
  CharacterController* enemy = Enemy("Enemy", {0, 0, 2});
  Shot("Shot", {0, 1, 1.6f}, {});  // already inside the enemy
  h.scene().Destroy(&enemy->gameObject());  // goes at the end of the frame, after the step
  h.Step(1, 0.02);
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(TriggerTest, OnlyLayersThatMeetAndHeightsThatOverlapMakeContacts) {
  struct Case {
    const char* what;
    Vec3 shotStart;
    bool keepLayersApart;
    Log expected;
  };
  const Case cases[] = {
      {"through the enemy's body", {0, 1, 0}, false, {"Shot<Enemy", "Enemy<Shot"}},
      {"over the enemy's head", {0, 2.5f, 0}, false, {}},
      {"layers kept apart by the matrix", {0, 1, 0}, true, {}},
  };
  for (const Case& c : cases) {
    Log seen;
    PhysicsFixture f;
    GameObject& enemy = f.Mover("Enemy", {0, 0, 2}, kEnemy)->gameObject();
    enemy.AddComponent<ContactLog>()->log = &seen;
    CircleCollider* ball = f.Circle("Shot", c.shotStart, 0.15f, 0.3f, kProjectile, true);
    ball->gameObject().AddComponent<ContactLog>()->log = &seen;
    Rigidbody* body = ball->gameObject().AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 5});
    if (c.keepLayersApart) f.physics().layerMatrix().SetCollision(kEnemy, kProjectile, false);
    f.h.StepSeconds(1);
    EXPECT_EQ(seen, c.expected) << c.what;
  }
}

TEST_F(TriggerTest, TwoTriggersMeetOnce) {
  Shot("A", {0, 1, 0}, {0, 0, 5});
  Shot("B", {0, 1, 2}, {0, 0, -5});
  h.StepSeconds(1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE((log == Log{"A<B", "B<A"}) || (log == Log{"B<A", "A<B"})) << log[0] << " " << log[1];
}

TEST_F(TriggerTest, OnlyEnabledComponentsHearOfIt) {
  CharacterController* enemy = Enemy("Enemy", {0, 0, 2});
  ContactLog* second = Listen(enemy->gameObject());
  enemy->GetComponent<ContactLog>()->SetEnabled(false);
  Shot("Shot", {0, 1, 1.6f}, {});
  h.Step(1, 0.02);
  EXPECT_EQ(log, (Log{"Shot<Enemy", "Enemy<Shot"}));
  EXPECT_TRUE(second->enabled());
}

// The frame's fixed step: FixedUpdate on all, then the physics step, then the contacts, then
// the routines waiting for a fixed step.
struct StepRecorder : Component {
  Log* log = nullptr;
  GameObject* shot = nullptr;
  void Start() override { StartRoutine(AfterSteps()); }
  void FixedUpdate() override {
    log->push_back("FixedUpdate");
    shot->transform().localPosition = {0, 1, 2};  // the step that follows sees it inside the enemy
  }
  void OnTriggerEnter(Collider&) override { log->push_back("OnTriggerEnter"); }
  Routine AfterSteps() {
    for (;;) {
      co_await NextFixedStep();
      log->push_back("fixed-step routine");
    }
  }
};

TEST_F(TriggerTest, ContactsAreToldAfterThePhysicsStepAndBeforeFixedStepRoutines) {
  CharacterController* enemy = Mover("Enemy", {0, 0, 2}, kEnemy);
  CircleCollider* shot = Circle("Shot", {0, 1, -10}, 0.15f, 0.3f, kProjectile, true);
  StepRecorder* recorder = enemy->gameObject().AddComponent<StepRecorder>();
  recorder->log = &log;
  recorder->shot = &shot->gameObject();
  h.Step(1, 0.001);  // Start only: too short for a fixed step
  ASSERT_TRUE(log.empty());
  h.Step(1, 0.02);
  EXPECT_EQ(log, (Log{"FixedUpdate", "OnTriggerEnter", "fixed-step routine"}));
}

}  // namespace
