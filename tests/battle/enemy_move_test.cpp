/*
 * Puts pooled melee enemies at chosen spots in a one-level battle and watches how they walk, turn,
 * strike and stop. MeleeTest fills in the content, builds the scene and opens the spawner without
 * starting the level, so that just the test's own spawns appear. Strikes are observed from the
 * character's side, as game times collected in hitTimes. The usual order is to let the strike
 * delay run out, spawn, place the enemy by hand and then step, since the outcome of a single frame
 * often decides the test.
 */
#include "battle/enemy_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/battle_layers.h"
#include "content/animations_reader.h"
#include "platform/anim/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"

namespace battle_test {
namespace {

// A plain melee enemy dealing 1 a strike with a strike delay of 2 s, walking 4 units a second.
constexpr EnemyParameter kBrute{0, 0, 1, 0, 0, 100, 2, 4};

// Reads the real animation graphs from the source tree, so state and parameter names such as
// Attack, Hit and isMoving are those of the content. A read error fails the test that built the
// fixture but does not stop it.
AnimatorGraphs ShippedAnimations() {
  std::vector<ContentError> errors;
  AnimatorGraphs graphs = ReadAnimations(MERGE_ARENA_SOURCE_CONTENT_DIR, errors);
  EXPECT_TRUE(errors.empty());
  return graphs;
}

// One level with the character at the origin and the spawner 15 ahead, whose spawner
// takes spawns; the level itself is not started, so only the test spawns.
struct MeleeTest : BattleFixture {
  // Content and animations are complete before Build, and the spawner and character are used after
  // it. Obstacles go into the level content rather than being added to the scene later. A pool
  // size of 1 makes a test get the same enemy copy on each hand-out.
  explicit MeleeTest(EnemyParameter parameters = kBrute, int poolSize = 5,
                     std::vector<ObstacleContent> obstacles = {}) {
    EnemyTemplate brute = Template("Brute", EnemyTemplate::kPlainMelee, poolSize);
    brute.parameters = parameters;
    brute.radius = 0.5f;
    content.enemies.templates = {brute};
    LevelContent level = OneLevel(50, {Wave(50, {{"Brute", 1, 1}})});
    level.obstacles = std::move(obstacles);
    content.levels.levels.push_back(level);
    animations = ShippedAnimations();
    Build();
    spawner().LevelStart();
    character()->GetComponent<Damageable>()->OnGetDamage.Subscribe([this](float) {
      hitTimes.push_back(engine.time().time);
    });
  }

  /// Game time of every strike on the character.
  std::vector<double> hitTimes;

  // Returns null when the spawner refuses. Otherwise it takes the last entry of the enemy list,
  // which relies on a new enemy being added at the back.
  EnemyMove* Spawn() {
    if (!spawner().SpawnEnemy("Brute", 1, character())) return nullptr;
    return levels().GetEnemyList().back()->GetComponent<EnemyMove>();
  }
  /// Stands `enemy` at `at` facing `facing`.
  void Place(EnemyMove* enemy, Vec3 at, Vec3 facing = {0, 0, -1}) {
    enemy->transform().SetPosition(at);
    enemy->transform().SetForward(facing);
    // The transform was written directly, so physics has to take over the new position before the
    // next ray or move reads it.
    engine.physics().SyncTransforms();
  }
  /// Lets game time pass the strike delay before anyone is in reach.
  void PassTheDelay() { StepSeconds(2.5); }
  // Counts the running routines of the whole engine, not of one enemy, so tests compare it with a
  // count taken beforehand.
  int Routines() { return engine.routines().RunningCount(); }
};

TEST(EnemyMoveTest, TheEnemyWalksUntilBelowTheReachOfBothRadiiAndSixTenthsThenStrikes) {
  struct Case {
    float distance;
    bool walks;
    bool strikes;
  };
  // Radii 0.5 and 0.5: the reach is 1.6, and exactly 1.6 does neither.
  for (const Case c : {Case{1.7f, true, false}, Case{1.6f, false, false}, Case{1.59f, false, true}}) {
    MeleeTest t;
    // An enemy that comes into reach before game time has passed the 2 s delay just waits, and the
    // 1.59 case would then show no strike.
    t.PassTheDelay();
    EnemyMove* enemy = t.Spawn();
    t.Place(enemy, {0, 0, c.distance});
    // One frame is enough to tell the cases apart. At 4 units a second and 60 frames a second a
    // step is about 0.07, so the enemy from 1.7 ends near 1.63, still out of reach, and does not
    // strike as well.
    t.Step();
    EXPECT_FLOAT_EQ(enemy->minDistance, 1.6f);
    EXPECT_EQ(enemy->transform().position().z < c.distance, c.walks) << c.distance;
    EXPECT_EQ(t.hitTimes.size(), c.strikes ? 1u : 0u) << c.distance;
  }
}

TEST(EnemyMoveTest, StrikesComeOnTheFirstFrameInReachThenOnlyAfterMoreThanTheDelay) {
  struct Case {
    float delay;
    double seconds;
    size_t strikes;
  };
  // Delay 0 strikes every frame; delay 2 at 0, just past 2 and just past 4 s.
  for (const Case c : {Case{0, 0.5, 30}, Case{2, 4.5, 3}}) {
    EnemyParameter p = kBrute;
    p.attackSpeedConstant = c.delay;
    MeleeTest t(p);
    t.PassTheDelay();
    EnemyMove* enemy = t.Spawn();
    EXPECT_EQ(enemy->attackDelay, c.delay);
    // 1.2 is inside the 1.6 reach, so no walking comes before the first strike.
    t.Place(enemy, {0, 0, 1.2f});
    // The placement happens between frames, so the first frame that can see the enemy in reach is
    // the next one.
    const double inReach = t.engine.time().time + Harness::kFrame;
    t.StepSeconds(c.seconds);
    ASSERT_EQ(t.hitTimes.size(), c.strikes) << c.delay;
    EXPECT_NEAR(t.hitTimes.front(), inReach, 1e-6) << "the first frame in reach";
    for (size_t i = 1; i < t.hitTimes.size(); ++i) {
      // The gap must exceed the delay strictly, so a strike falls on the first frame after the
      // delay has run out and at most one frame late. The small extra allowance absorbs rounding
      // in the summed frame times.
      EXPECT_GT(t.hitTimes[i] - t.hitTimes[i - 1], c.delay);
      EXPECT_LE(t.hitTimes[i] - t.hitTimes[i - 1], c.delay + Harness::kFrame + 1e-6);
    }
    // Each strike takes exactly 1 health, so the loss equals the number of strikes.
    EXPECT_EQ(t.character()->GetComponent<HealthSystem>()->currentHealth, kStandInHealth - c.strikes);
  }
}

TEST(EnemyMoveTest, TheFanSpreadsFiveRaysAndTurnsAwayFromAWallOnTheRight) {
  MeleeTest t;
  // Five rays over 90 degrees to either side lie 180 / 4 = 45 degrees apart: ray 0 points left,
  // ray 2 ahead and ray 4 right. The diagonal ones have both parts equal to the square root of
  // 0.5, about 0.707.
  const RayFan fan{10, 5, 90, 0.4f};
  const float h = std::sqrt(0.5f);
  const Vec3 expected[] = {{-1, 0, 0}, {-h, 0, h}, {0, 0, 1}, {h, 0, h}, {1, 0, 0}};
  for (int i = 0; i < 5; ++i) {
    const Vec3 d = fan.RayDirection(Quat::Identity(), i);
    EXPECT_NEAR(d.x, expected[i].x, 1e-5f) << i;
    EXPECT_NEAR(d.z, expected[i].z, 1e-5f) << i;
  }
  // A fan of one ray still has its two edges.
  const RayFan single{10, 1, 90, 0.4f};
  EXPECT_NEAR(single.RayDirection(Quat::Identity(), 1).x, 1, 1e-5f);

  struct Case {
    int wallLayer;
    LayerMask mask;
    bool seen;
  };
  // Layer 6 read as a mask is layers 1 and 2; layer 0 read as a mask is nothing.
  for (const Case c : {Case{BattleLayers::kObstacle, 6, true}, Case{BattleLayers::kBoundary, 6, true},
                       Case{BattleLayers::kGround, 6, false}, Case{BattleLayers::kObstacle, 0, false}}) {
    GameObject* wall = t.scene().CreateObject("Wall");
    wall->layer = c.wallLayer;
    // The wall is 0.2 thick, so its near face is at x = 40.25, just 0.25 to the right of the fan's
    // origin. The spot at (40, 40) keeps the rays far from the level's own objects.
    wall->transform().localPosition = {40.35f, 0, 40};
    BoxCollider* box = wall->AddComponent<BoxCollider>();
    box->SetSize({0.2f, 2, 4});
    box->SetCenter({0, 1, 0});
    t.engine.physics().SyncTransforms();
    const Vec3 sum = fan.Sum(t.engine.physics(), {40, 0, 40}, Quat::Identity(), c.mask);
    if (c.seen) {
      EXPECT_LT(sum.x, -1) << "pushed left, away from the wall on layer " << c.wallLayer;
    } else {
      // With no ray blocked the left and right directions cancel, which leaves a sum pointing
      // straight ahead.
      EXPECT_NEAR(sum.x, 0, 1e-5f) << "every ray free on layer " << c.wallLayer << " mask " << c.mask;
      EXPECT_GT(sum.z, 0);
    }
    // The next case puts its wall in the same place, so this one must no longer be hit by the
    // rays.
    wall->SetActive(false);
  }
}

TEST(EnemyMoveTest, AnEnemyOnLayerSixSteersAroundObstaclesAndBoundariesOnly) {
  MeleeTest t;
  EnemyMove* enemy = t.Spawn();
  EXPECT_EQ(enemy->gameObject().layer, BattleLayers::kEnemy);
  EXPECT_EQ(enemy->ignoreLayer, LayerBit(BattleLayers::kObstacle) | LayerBit(BattleLayers::kBoundary));
}

TEST(EnemyMoveTest, AFreeProbeTurnsTheEnemyTowardTheCharacterWhateverLiesBeside) {
  // Walls close on both sides would pull a steering fan apart; a free probe ignores them.
  MeleeTest t(kBrute, 5,
              {{{-0.75f, 0, 12}, {0.5f, 2, 8}}, {{0.75f, 0, 12}, {0.5f, 2, 8}}});
  EnemyMove* enemy = t.Spawn();
  // At speed 0 the enemy stays between the walls, and turning is all that can change.
  enemy->SetMovementSpeed(0);
  // It starts facing almost along +x while the character lies along -z. The x part of its facing
  // must therefore shrink from about 0.98 to 0 without ever growing on the way; a growing value
  // would mean that the walls had pulled it aside.
  t.Place(enemy, {0, 0, 12}, {1, 0, -0.2f});
  Vec3 facing = enemy->transform().forward();
  for (int i = 0; i < 30; ++i) {
    t.Step();
    const Vec3 now = enemy->transform().forward();
    EXPECT_LE(now.x, facing.x + 1e-6f) << "frame " << i;
    facing = now;
  }
  EXPECT_NEAR(facing.x, 0, 1e-3f);
  EXPECT_NEAR(facing.z, -1, 1e-3f);
}

TEST(EnemyMoveTest, AnEnemyWalksAroundAnObstacleToTheCharacterAndStrikesOnItsDelay) {
  // A wall 4 wide across the way from (2.5, 15) to the character at the origin.
  MeleeTest t(kBrute, 5, {{{0.5f, 0, 7.5f}, {4, 2, 1}}});
  t.PassTheDelay();
  EnemyMove* enemy = t.Spawn();
  ASSERT_NE(enemy, nullptr);
  t.Place(enemy, {2.5f, 0, 15}, {-2.5f, 0, -15});
  bool passedTheEnd = false;
  // Allows up to 20 s of frames but ends at the third strike, so an enemy that gets stuck fails
  // the count below instead of looping forever.
  for (int frame = 0; frame < 60 * 20 && t.hitTimes.size() < 3; ++frame) {
    t.Step();
    const Vec3 at = enemy->transform().position();
    // The wall covers x from -1.5 to 2.5 and z from 7 to 8. Being level with it in z while left of
    // -1.5 means rounding its left end.
    passedTheEnd = passedTheEnd || (at.z > 7 && at.z < 8 && at.x < -1.5f);
    // Distance from the enemy's centre to the wall's rectangle, where an axis counts 0 while the
    // centre is within the wall's span on it. At (-2, 6.5) both parts are 0.5, which gives about
    // 0.71. Anything below the enemy's radius of 0.5 means overlap.
    const float dx = std::max({-1.5f - at.x, 0.0f, at.x - 2.5f});
    const float dz = std::max({7 - at.z, 0.0f, at.z - 8});
    EXPECT_GE(std::sqrt(dx * dx + dz * dz), 0.5f - 1e-3f) << "into the wall at frame " << frame;
  }
  ASSERT_EQ(t.hitTimes.size(), 3u) << "the enemy reached the character";
  EXPECT_TRUE(passedTheEnd) << "it went round the wall's end";
  EXPECT_LT(Vec3::Distance(enemy->transform().position(), t.character()->transform().position()), 1.6f);
  EXPECT_GT(t.hitTimes[1] - t.hitTimes[0], 2);
  EXPECT_GT(t.hitTimes[2] - t.hitTimes[1], 2);
}

TEST(EnemyMoveTest, TheCharactersDeathStopsEveryEnemyAtOnce) {
  MeleeTest t;
  t.PassTheDelay();
  std::vector<EnemyMove*> enemies;
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    enemies.push_back(t.Spawn());
    // The middle enemy stands at 1.2, in reach, and the outer two at (-3, 5.2) and (3, 5.2), about
    // 6 away, so the death meets both striking and walking enemies.
    t.Place(enemies.back(), {x * 3, 0, 1.2f + std::fabs(x) * 4});
  }
  t.Step();
  t.character()->GetComponent<HealthSystem>()->FakeDeath();
  t.StepSeconds(kStandInDeadDelay + 0.05);
  // Counted after the death delay has passed, because strikes made while the death is still
  // pending are allowed.
  const size_t strikes = t.hitTimes.size();
  for (EnemyMove* enemy : enemies) {
    EXPECT_FALSE(enemy->enabled());
    EXPECT_FALSE(enemy->isAlive);
    EXPECT_EQ(enemy->transform().forward(), (Vec3{0, 0, 1})) << "facing the world's forward axis";
    EXPECT_FALSE(enemy->GetComponent<Animator>()->GetBool("isMoving"));
  }
  // 3 s is longer than the 2 s strike delay, so an enemy still at work would have struck again.
  t.StepSeconds(3);
  EXPECT_EQ(t.hitTimes.size(), strikes) << "no strike after the death";
}

TEST(EnemyMoveTest, CompletionStopsTheEnemyAndDropsItsTarget) {
  MeleeTest won;
  EnemyMove* enemy = won.Spawn();
  won.Step();
  // Checked first, since a target that was never set would make the last check pass for nothing.
  ASSERT_TRUE(enemy->target);
  won.levels().OnLevelCompleted.Raise();
  EXPECT_FALSE(enemy->enabled());
  EXPECT_FALSE(enemy->target);
}

TEST(EnemyMoveTest, AFreshEnemySteersWithTwoRoutinesAReusedOneWithOneThatItsFirstContactEnds) {
  MeleeTest t(kBrute, 1);
  const int before = t.Routines();
  EnemyMove* enemy = t.Spawn();
  t.Step();
  EXPECT_EQ(t.Routines(), before + 2) << "one from the hand-out, one from the first frame";
  enemy->GetComponent<EnemyBase>()->DirectlyReturnToPool();
  t.Step();
  EXPECT_EQ(t.Routines(), before);
  ASSERT_EQ(t.Spawn(), enemy) << "the same copy again";
  t.Step();
  EXPECT_EQ(t.Routines(), before + 1);

  // In reach, waiting for its delay: the routine stops, and no other turns it afterwards.
  t.Place(enemy, {0, 0, 1.2f});
  t.Step(3);
  EXPECT_EQ(t.Routines(), before);
  // The character is now about 6 away and to the side. An enemy with a steering routine would turn
  // toward it, so an unchanged facing shows that none is left.
  t.character()->transform().SetPosition({6, 0, 0});
  const Vec3 facing = enemy->transform().forward();
  t.StepSeconds(0.5);
  EXPECT_EQ(enemy->transform().forward(), facing) << "walks on along its last facing";
}

TEST(EnemyMoveTest, AHitWhileStrikingStillPlaysTheHitReaction) {
  MeleeTest t;
  t.PassTheDelay();
  EnemyMove* enemy = t.Spawn();
  t.Place(enemy, {0, 0, 1.2f});
  t.Step();
  ASSERT_EQ(t.hitTimes.size(), 1u);
  enemy->GetComponent<Damageable>()->GetDamage(1);
  t.Step();
  // The strike plays on animator layer 0 and the hit reaction on layer 1, so both can run at once
  // and neither replaces the other.
  const Animator* animator = enemy->GetComponent<Animator>();
  EXPECT_EQ(animator->CurrentState(0)->name, "Attack");
  EXPECT_EQ(animator->CurrentState(1)->name, "Hit");
}

TEST(EnemyMoveTest, TheCompletionListStaysTheSameSizeOverTwoHundredHandOuts) {
  MeleeTest t(kBrute, 1);
  // Both baselines are taken before the first hand-out. As the pool holds one copy, a subscription
  // left behind on each round would add up to 200.
  const int subscribers = t.levels().OnLevelCompleted.SubscriberCount();
  const int deathWatchers = t.character()->GetComponent<HealthSystem>()->OnDeath.SubscriberCount();
  for (int i = 0; i < 200; ++i) {
    EnemyMove* enemy = t.Spawn();
    ASSERT_NE(enemy, nullptr);
    t.Step();
    enemy->GetComponent<EnemyBase>()->DirectlyReturnToPool();
  }
  EXPECT_EQ(t.levels().OnLevelCompleted.SubscriberCount(), subscribers);
  // One extra watcher is allowed for the single enemy copy, however often it has been handed out.
  EXPECT_LE(t.character()->GetComponent<HealthSystem>()->OnDeath.SubscriberCount(), deathWatchers + 1);
}

}  // namespace
}  // namespace battle_test
