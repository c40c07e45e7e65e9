/*
 * Tests ranged enemies, which switch between approaching, attacking and fleeing according to
 * distance and line of sight, together with the shots they fire. RangedTest builds one level with
 * a started spawner but does not start the level, so the enemies present are the ones a test asks
 * for. Tests place a drone and perhaps a wall, step the engine, and then read the state, the
 * charge, the damage taken by the character and the number of idle shots. Shots come from a pool
 * of 20, so a lower idle count means that some are in flight.
 */
#include "battle/range_enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/battle_layers.h"
#include "battle/enemy_projectile_base.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace battle_test {
namespace {

// A plain ranged enemy: 5 a shot, 100 health, a bar charge of one tenth a tick, walking 2.
constexpr EnemyParameter kDrone{0, 0, 5, 0, 0, 100, 1, 2};

// An attack speed of 0 gives a drone that never fires and a speed of 0 one that stays where it is
// put, so a test can look at one behaviour at a time.
EnemyParameter Drone(float attackSpeed, float speed) {
  EnemyParameter p = kDrone;
  p.attackSpeedConstant = attackSpeed;
  p.movementSpeedConstant = speed;
  return p;
}

// One level with the character at the origin and the spawner 15 ahead, taking spawns; the
// level itself is not started, so only the test spawns.
struct RangedTest : BattleFixture {
  explicit RangedTest(EnemyParameter parameters = kDrone, bool character = true) {
    // Both this and the content have to be set before Build(). The level has to exist for the
    // spawner, which is then started on its own.
    withCharacter = character;
    EnemyTemplate drone = Template("Drone", EnemyTemplate::kPlainRange, 2);
    drone.parameters = parameters;
    drone.height = 1.6f;
    content.enemies.templates = {drone};
    content.levels.levels.push_back(OneLevel(50, {Wave(50, {{"Drone", 1, 1}})}));
    Build();
    spawner().LevelStart();
    // Without a character there is no health to listen to, and CharacterHealth() would follow a
    // null pointer.
    if (!character) return;
    CharacterHealth()->DamageEvent.Subscribe([this](float amount) { hits.push_back(amount); });
  }

  std::vector<float> hits;

  HealthSystem* CharacterHealth() { return character()->GetComponent<HealthSystem>(); }
  /// A drone out of the pool at `at`, facing the character, its states built.
  RangeEnemy* Spawn(Vec3 at = {0, 0, 15}) {
    if (!spawner().SpawnEnemy("Drone", 1, character())) return nullptr;
    auto* drone = levels().GetEnemyList().back()->GetComponent<RangeEnemy>();
    // This frame builds the states and may already move the drone, so the placing comes after it.
    Step();
    Place(drone, at);
    return drone;
  }
  // Without a character the drone is turned towards the origin. The sync brings the physics world
  // up to date, so sight checks in the next frame use the new position.
  void Place(RangeEnemy* drone, Vec3 at) {
    drone->transform().SetPosition(at);
    drone->transform().SetForward(FlatDirection(at, character() ? character()->transform().position() : Vec3{}));
    engine.physics().SyncTransforms();
  }
  /// A wall across the z axis at `z`, 6 wide.
  GameObject* Wall(float z) {
    GameObject* wall = scene().CreateObject("Wall");
    wall->layer = BattleLayers::kObstacle;
    wall->transform().localPosition = {0, 0, z};
    // The box is 2 high with its centre at 1, so it stands on the ground and reaches up to 2,
    // above the height of 1.2 at which the test shots fly.
    BoxCollider* box = wall->AddComponent<BoxCollider>();
    box->SetSize({6, 2, 0.5f});
    box->SetCenter({0, 1, 0});
    engine.physics().SyncTransforms();
    return wall;
  }
  int IdleShots() { return Idle(EnemyProjectileBase::kPoolTag); }
};

// Compares pointers with the drone's own state objects, so the names are this helper's and not
// read from the states.
std::string StateOf(const RangeEnemy* drone) {
  const IState* state = drone->GetStateMachine()->GetCurrentState();
  if (state == drone->MoveState()) return "Move";
  if (state == drone->FleeState()) return "Flee";
  if (state == drone->AttackState()) return "RangeAttack";
  return "none";
}

// The attack range is 9 and flight begins below 4. A wall stops the attack but not the flight: at
// 3.9 the drone flees with or without one, while at 8 behind a wall it approaches.
TEST(RangeEnemyTest, DistanceAndSightChooseTheStateInTheSameFrame) {
  RangedTest t(Drone(1, 0));
  RangeEnemy* drone = t.Spawn({0, 0, 15});
  t.Step();
  EXPECT_EQ(StateOf(drone), "Move") << "too far";
  struct Step {
    float distance;
    bool wall;
    const char* state;
  };
  // In order: each row starts from the state the row before left.
  for (const Step s : {Step{6, false, "RangeAttack"}, Step{8.9f, false, "RangeAttack"}, Step{3.9f, false, "Flee"},
                       Step{8, false, "RangeAttack"}, Step{6, true, "Move"}, Step{3.9f, true, "Flee"},
                       Step{8, true, "Move"}, Step{3.9f, false, "Flee"}, Step{8, false, "RangeAttack"},
                       Step{9.5f, false, "Move"}}) {
    // Halfway between drone and character, so a distance of 6 puts the wall at 3.
    GameObject* wall = s.wall ? t.Wall(s.distance / 2) : nullptr;
    t.Place(drone, {0, 0, s.distance});
    // A single frame: the drone must settle in the right state at once, also from Flee straight to
    // RangeAttack.
    t.Step();
    EXPECT_EQ(StateOf(drone), s.state) << s.distance << (s.wall ? " behind a wall" : " in view");
    if (wall) wall->SetActive(false);
  }
}

TEST(RangeEnemyTest, TheBarChargesEveryTenthOfASecondAndFiresWhenFull) {
  struct Case {
    float attackSpeed;
    int ticksToFire;  // 0: never
  };
  // Each tick adds a tenth of the attack speed to the bar: at speed 1 it is full after 10 ticks,
  // at 2 after 5, and at 0 it never fills in the 3 seconds watched.
  for (const Case c : {Case{1, 10}, Case{2, 5}, Case{0, 0}}) {
    RangedTest t(Drone(c.attackSpeed, 0));
    RangeEnemy* drone = t.Spawn({0, 0, 6});
    int ticks = 0;
    int firedAt = 0;
    // The attack renews startTime on each tick, so a changed value is how the loop below
    // recognises one.
    double last = drone->AttackState() ? drone->AttackState()->startTime : 0;
    for (int frame = 0; frame < 60 * 3 && firedAt == 0; ++frame) {
      t.Step();
      const RangeAttack* attack = drone->AttackState();
      if (attack->startTime != last) {
        ++ticks;
        last = attack->startTime;
      }
      // A shot has left the pool. The tick of this frame was counted just before, so the one that
      // fired is included.
      if (t.IdleShots() < 20) firedAt = ticks;
    }
    EXPECT_EQ(firedAt, c.ticksToFire) << "attack speed " << c.attackSpeed;
  }
}

TEST(RangeEnemyTest, LeavingTheAttackLosesTheCharge) {
  RangedTest t(Drone(1, 0));
  RangeEnemy* drone = t.Spawn({0, 0, 6});
  // Less than the full second a charge takes at attack speed 1, so the bar is partly filled and no
  // shot has reset it.
  t.StepSeconds(0.6);
  ASSERT_EQ(StateOf(drone), "RangeAttack");
  EXPECT_GT(drone->AttackState()->fillAmount, 0.3f);
  t.Place(drone, {0, 0, 3.9f});
  t.Step();
  EXPECT_EQ(StateOf(drone), "Flee");
  EXPECT_EQ(drone->AttackState()->fillAmount, 0);
  FillBar* bar = drone->attackBar->GetComponentInChildren<FillBar>(true);
  EXPECT_EQ(bar->GetFillAmount(), 0) << "the bar shows the loss";
}

TEST(RangeEnemyTest, AShotHurtsTheCharacterOnceAndStopsAtWallsButPassesEnemiesAndShots) {
  RangedTest t;
  ObjectPooler& pooler = t.pooler();
  // A shot has to be taken from the pool, set up and then released, in that order. The direction
  // is flat, so it flies level at the height it starts from, and the 5 is the damage that turns up
  // in hits.
  auto fire = [&](Vec3 from) {
    GameObject* shot = pooler.SpawnFromPool(EnemyProjectileBase::kPoolTag, from, Quat::Identity());
    auto* projectile = shot->GetComponent<EnemyProjectileBase>();
    projectile->SetupProjectile(from, FlatDirection(from, {}), 8, 5, {});
    projectile->Shot();
    return shot;
  };
  // Flown: into the character, and into a wall.
  GameObject* shot = fire({0, 1.2f, 6});
  t.StepSeconds(1.5);
  EXPECT_EQ(t.hits, std::vector<float>{5}) << "once";
  EXPECT_FALSE(shot->activeSelf());
  // Back at the full 20, so the shot went into the queue after its hit and was not merely hidden.
  EXPECT_EQ(t.IdleShots(), 20);
  // Stands between the start of the next shot at 6 and the character at 0.
  t.Wall(3);
  shot = fire({0, 1.2f, 6});
  t.StepSeconds(1.5);
  EXPECT_EQ(t.hits.size(), 1u) << "the wall took it";
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_EQ(t.IdleShots(), 20);
  EXPECT_EQ(shot->GetComponent<Rigidbody>()->velocity(), Vec3{}) << "stopped for its next flight";

  // Touched, whatever the layers let meet: an enemy or another shot is passed through.
  RangeEnemy* drone = t.Spawn({5, 0, 10});
  GameObject* other = pooler.SpawnFromPool(EnemyProjectileBase::kPoolTag, {9, 1, 9}, Quat::Identity());
  struct Case {
    Collider* touched;
    bool stops;
  };
  for (const Case c : {Case{drone->GetComponent<CharacterController>(), false},
                       Case{other->GetComponent<Collider>(), false}}) {
    shot = fire({0, 1.2f, 20});
    // Called directly, so the decision of the projectile itself is tested and not the layer
    // settings that could keep the two from meeting.
    shot->GetComponent<EnemyProjectileBase>()->OnTriggerEnter(*c.touched);
    EXPECT_EQ(shot->activeSelf(), !c.stops) << c.touched->gameObject().name;
  }
}

TEST(RangeEnemyTest, TheHealthBarShowsOnlyWithinOneAndAHalfAttackRanges) {
  RangedTest t(Drone(0, 0));
  RangeEnemy* drone = t.Spawn({0, 0, 15});
  HealthSystem* health = drone->GetComponent<HealthSystem>();
  // One and a half times the range of 9 is 13.5, so 13.4 shows the bar and 13.6 hides it again.
  // The rows also check that it goes both ways on the same drone.
  for (const auto& [distance, shown] : {std::pair{15.0f, false}, {13.4f, true}, {13.6f, false}, {5.0f, true}}) {
    t.Place(drone, {0, 0, distance});
    t.Step();
    ASSERT_TRUE(health->healthBar);
    EXPECT_EQ(health->healthBar->activeSelf(), shown) << distance;
  }
  EXPECT_TRUE(drone->attackBar->transform().IsChildOf(health->healthBar->transform())) << "the attack bar under it";
}

TEST(RangeEnemyTest, ShotsInFlightGoBackToThePoolAtEveryLevelEnd) {
  RangedTest t(Drone(5, 0));
  t.Spawn({0, 0, 8});
  // Even rounds raise the completion and odd ones the failure, since both have to bring the shots
  // back. At attack speed 5 a tick fills half the bar, so half a second is enough for a shot to be
  // out.
  for (int round = 0; round < 10; ++round) {
    // Shots leave every other tick at attack speed 5; a wall keeps them from landing.
    GameObject* wall = t.Wall(-3);
    t.character()->transform().SetPosition({0, 0, 0});
    t.StepSeconds(0.5);
    ASSERT_LT(t.IdleShots(), 20) << "shots in flight";
    (round % 2 ? t.levels().OnLevelFailed : t.levels().OnLevelCompleted).Raise();
    EXPECT_EQ(t.IdleShots(), 20) << "round " << round;
    wall->SetActive(false);
  }
  EXPECT_EQ(t.pooler().GetPool(EnemyProjectileBase::kPoolTag)->size(), 20u) << "the pool never grew";
}

TEST(RangeEnemyTest, WithoutAShotPoolTheShotIsSkippedWithThePoolsWarning) {
  RangedTest t;
  RangeEnemy* drone = t.Spawn({0, 0, 6});
  t.Step();
  // Takes the queue away after the drone is set up, so the shot itself is what meets the missing
  // pool.
  t.pooler().poolDictionary->erase(EnemyProjectileBase::kPoolTag);
  t.log.Clear();
  // Called directly to skip the charge; it has to return after the warning without using the null
  // it was given.
  drone->AttackState()->Shoot({0, 1, 6});
  EXPECT_EQ(t.log.Warnings(), std::vector<std::string>{"Pool with tag Projectile doesn't exist."});
}

TEST(RangeEnemyTest, WithoutACharacterEveryStateGoesToFleeAndWalksOn) {
  RangedTest t(kDrone, false);
  // Taken straight from the pooler, because Spawn() relies on the spawner and on a character to
  // aim at. The stats are therefore set by hand in the next lines.
  GameObject* go = t.pooler().SpawnFromPool("Drone", {0, 0, 5}, Quat::Identity());
  RangeEnemy* drone = go->GetComponent<RangeEnemy>();
  drone->SetEnemyStats(1);
  t.Step(2);
  EXPECT_EQ(StateOf(drone), "Flee");
  const Vec3 before = go->transform().position();
  t.StepSeconds(1);
  // Walking speed 2 for one second covers 2 units.
  EXPECT_NEAR(Vec3::Distance(go->transform().position(), before), 2, 0.1f) << "along its facing at its speed";
}

TEST(RangeEnemyTest, AReusedEnemyFightsWithItsNewStatsAndItsStatesLeaveNoDeathHandlers) {
  RangedTest t(Drone(1, 2));
  HealthSystem* health = nullptr;
  int watchers = -1;
  // The pool holds only 2 drones, so the same copies come round again and again. A state that left
  // its handler on OnDeath at each hand-out would make the count climb.
  for (int i = 0; i < 100; ++i) {
    RangeEnemy* drone = t.Spawn({0, 0, 15 + static_cast<float>(i % 3)});
    drone->SetEnemyStats(i % 4);
    EXPECT_EQ(drone->AttackState()->damage, 5) << "plain damage has no level term here";
    // The state keeps a speed of its own, which has to follow the new stats and not stay at that
    // of the previous use.
    EXPECT_EQ(drone->MoveState()->speed, drone->speed);
    t.Step(3);
    health = drone->GetComponent<HealthSystem>();
    // Taken once, from the first drone, as the measure for the later ones; -1 marks that it is not
    // known yet. One handler more is allowed, but no growth beyond that.
    if (watchers < 0) watchers = health->OnDeath.SubscriberCount();
    EXPECT_LE(health->OnDeath.SubscriberCount(), watchers + 1) << "hand-out " << i;
    drone->DirectlyReturnToPool();
  }
}

TEST(RangeEnemyTest, ADroneApproachesStopsAtItsRangeShootsOnceFleesAndLosesItsChargeBehindAWall) {
  RangedTest t(Drone(1, 2));
  RangeEnemy* drone = t.Spawn({0, 0, 15});
  // Approach: walks until within attack range with a clear view, then stands.
  for (int frame = 0; frame < 60 * 5 && StateOf(drone) != "RangeAttack"; ++frame) t.Step();
  ASSERT_EQ(StateOf(drone), "RangeAttack");
  const float stoppedAt = drone->transform().position().z;
  // At speed 2 a frame covers only a few hundredths, so the drone stops just inside 9 and well
  // beyond 8.8.
  EXPECT_LT(stoppedAt, 9);
  EXPECT_GT(stoppedAt, 8.8f);
  // The first shot reaches the character once.
  for (int frame = 0; frame < 60 * 4 && t.hits.empty(); ++frame) t.Step();
  EXPECT_EQ(t.hits, std::vector<float>{5});
  EXPECT_NEAR(drone->transform().position().z, stoppedAt, 1e-4f) << "stood while shooting";
  // A new charge takes a full second, so a second hit within 0.2 s could only come from the same
  // shot.
  t.StepSeconds(0.2);
  EXPECT_EQ(t.hits.size(), 1u);
  // The character comes close (a little to the side: a turn to the exact opposite of the
  // facing would not turn at all): the drone backs away, then shoots again from beyond 4.
  t.character()->transform().SetPosition({0.5f, 0, stoppedAt - 3.5f});
  // The character is now about 3.54 away, 3.5 ahead and 0.5 to the side, which is below 4, so one
  // frame is enough to start the flight.
  t.Step();
  EXPECT_EQ(StateOf(drone), "Flee");
  for (int frame = 0; frame < 60 * 3 && StateOf(drone) == "Flee"; ++frame) t.Step();
  EXPECT_EQ(StateOf(drone), "RangeAttack");
  EXPECT_GT(drone->transform().position().z, stoppedAt) << "backed away";
  // A wall between them: the charge stops and it approaches.
  t.StepSeconds(0.5);
  // Makes sure there is a charge to lose before the wall goes up.
  ASSERT_GT(drone->AttackState()->fillAmount, 0);
  const Vec3 at = drone->transform().position();
  t.Wall((at.z + t.character()->transform().position().z) / 2);
  t.Step();
  EXPECT_EQ(StateOf(drone), "Move");
  EXPECT_EQ(drone->AttackState()->fillAmount, 0);
  const size_t hits = t.hits.size();
  // Twice the time of a full charge, so a drone that went on charging behind the wall would have
  // fired by now.
  t.StepSeconds(2);
  EXPECT_EQ(t.hits.size(), hits) << "nothing fired through the wall";
}

}  // namespace
}  // namespace battle_test
