// Which way the battle autoplayer steers, read off a battle frozen in place: the stand-in
// character at the origin (its spawn point) and enemies, crystals and a wall put around it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/play/battle_planner.h"
#include "battle/battle_fixture.h"
#include "character/collectable.h"
#include "platform/core/engine.h"

namespace {
using namespace battle_test;

// Puts a character, enemies, a crystal or a wall into a battle and asks the planner once for its
// intent. No frame is stepped between placing and planning, so the positions in a case are the
// ones the planner sees. The table of cases covers the choice between kiting, holding, chasing,
// collecting, returning and idling, and the two tests after it cover a blocked path and a dead
// character. Directions are two-dimensional: their y is the world's z.
struct Placed {
  const char* tag;
  Vec3 at;
};

// One frozen battle and the intent expected from it. An absent crystal means none is placed, and
// an absent characterAt leaves the character at the origin.
struct PlanCase {
  const char* name;
  std::vector<Placed> enemies;
  std::optional<Vec3> crystal;
  std::optional<Vec3> characterAt;
  BattleIntentKind kind;
  /// The direction it must point along (within a few degrees); none for "stand still".
  std::optional<Vec2> along;
  // What the intent is aimed at; empty when it is idle.
  std::string target;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages.
// It has to stay in the namespace of PlanCase for that.
void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

class BattlePlannerTest : public ::testing::TestWithParam<PlanCase> {
 protected:
  BattlePlannerTest() {
    f.content.enemies.templates = {Template("Slime", "Slime1Orange"), Template("Archer", "PunkYellowRange")};
    f.content.levels.levels = {OneLevel(5, {Wave(5, {{"Slime", 1, 1}})})};
    f.Build();
  }

  // A failed assertion here leaves only this helper, not the test that called it. GoogleTest's
  // fatal assertions need a function that returns void.
  void Put(const Placed& placed) {
    GameObject* enemy = f.pooler().SpawnFromPool(placed.tag, placed.at, Quat{});
    ASSERT_NE(enemy, nullptr);
  }

  BattleIntent Plan() { return BattlePlanner::Plan(f.levels(), f.engine.physics(), f.scene()); }

  BattleFixture f;
};

TEST_P(BattlePlannerTest, SteersForTheMostPressingThing) {
  const PlanCase& c = GetParam();
  for (const Placed& placed : c.enemies) Put(placed);
  if (c.crystal) {
    GameObject* crystal = f.scene().CreateObject("Crystal");
    crystal->transform().SetPosition(*c.crystal);
    crystal->AddComponent<Collectable>();
  }
  // The case that walks back needs the character away from its spawn point; moving it leaves that
  // point where it was.
  if (c.characterAt) f.character()->transform().SetPosition(*c.characterAt);

  const BattleIntent intent = Plan();
  // Names are compared rather than enum values, so a failure shows readable words.
  EXPECT_EQ(BattlePlanner::KindName(intent.kind), BattlePlanner::KindName(c.kind));
  EXPECT_EQ(intent.target, c.target);
  // Holding and idling give a zero direction. The return is needed because the checks below expect
  // a unit vector and read the optional.
  if (!c.along) {
    EXPECT_EQ(intent.direction, (Vec2{})) << "stands still";
    return;
  }
  EXPECT_NEAR(intent.direction.Length(), 1, 1e-4f);
  // Scales the wanted direction to length 1, so {-6, -8} becomes {-0.6, -0.8}. The dot product of
  // two unit vectors is the cosine of the angle between them, and a value above cos(0.1), about
  // 0.995, allows less than 6 degrees either way.
  const Vec2 want = *c.along * (1 / c.along->Length());
  EXPECT_GT(intent.direction.x * want.x + intent.direction.y * want.y, std::cos(0.1f))
      << intent.direction.x << " " << intent.direction.y;
}

// Slimes reach 1.6 from the character's centre, and the character kites below 2.3.
INSTANTIATE_TEST_SUITE_P(
    All, BattlePlannerTest,
    ::testing::Values(
        PlanCase{"AMeleeEnemyAboutToStrikeIsKitedFrom", {{"Slime", {2, 0, 0}}}, {}, {}, BattleIntentKind::Kite,
                 Vec2{-1, 0}, "Slime"},
        PlanCase{"TwoClosingInPushTheWayBetweenThem",
                 {{"Slime", {2, 0, 0}}, {"Slime", {0, 0, 2}}},
                 {},
                 {},
                 BattleIntentKind::Kite,
                 Vec2{-1, -1},
                 "Slime"},
        PlanCase{"AMeleeEnemyInTheSabersZoneIsHeldAgainst", {{"Slime", {2.6f, 0, 0}}}, {}, {}, BattleIntentKind::Hold,
                 {}, "Slime"},
        PlanCase{"AFarMeleeEnemyIsChased", {{"Slime", {0, 0, 8}}}, {}, {}, BattleIntentKind::Chase, Vec2{0, 1},
                 "Slime"},
        PlanCase{"AShooterInRangeGoesBeforeANearerMeleeEnemy",
                 {{"Slime", {0, 0, 5}}, {"Archer", {7, 0, 0}}},
                 {},
                 {},
                 BattleIntentKind::Chase,
                 Vec2{1, 0},
                 "Archer"},
        PlanCase{"KitingLeansTowardTheShooter",
                 {{"Slime", {0, 0, 2}}, {"Archer", {8, 0, 0}}},
                 {},
                 {},
                 BattleIntentKind::Kite,
                 Vec2{0.6f, -1},
                 "Slime"},
        PlanCase{"ACrystalIsFetchedWithNoEnemyNear", {}, Vec3{0, 0, 6}, {}, BattleIntentKind::Collect, Vec2{0, 1},
                 "Crystal"},
        PlanCase{"ACrystalWithinThePullIsLeftToComeByItself", {}, Vec3{0, 0, 2}, {}, BattleIntentKind::Idle, {}, ""},
        PlanCase{"ACrystalWaitsWhileAnEnemyIsNear", {{"Slime", {0, 0, -5}}}, Vec3{0, 0, 6}, {},
                 BattleIntentKind::Chase, Vec2{0, -1}, "Slime"},
        PlanCase{"WithNothingLeftItWalksBackToTheSpawnPoint", {}, {}, Vec3{6, 0, 8}, BattleIntentKind::Return,
                 Vec2{-6, -8}, "CharSpawnPoint"},
        PlanCase{"AtTheSpawnPointItWaits", {}, {}, {}, BattleIntentKind::Idle, {}, ""}));

// The obstacle stands at z 1.2, between the character at the origin and the slime at z 8, so the
// straight way {0, 1} is blocked. The intent must still be a chase; only its direction changes.
TEST(BattlePlannerWallTest, AWallAheadTurnsTheWayUntilAStepIsFree) {
  BattleFixture f;
  f.content.enemies.templates = {Template("Slime", "Slime1Orange")};
  LevelContent level = OneLevel(1, {Wave(1, {{"Slime", 1, 1}})});
  level.obstacles.push_back({{0, 0, 1.2f}, {4, 2, 1}});
  f.content.levels.levels = {level};
  f.Build();
  f.pooler().SpawnFromPool("Slime", {0, 0, 8}, Quat{});

  const BattleIntent intent = BattlePlanner::Plan(f.levels(), f.engine.physics(), f.scene());
  EXPECT_EQ(intent.kind, BattleIntentKind::Chase);
  EXPECT_NEAR(intent.direction.Length(), 1, 1e-4f);
  // For a unit vector this means a turn of more than 30 degrees. The absolute value accepts either
  // side.
  EXPECT_GT(std::abs(intent.direction.x), 0.5f) << "turned aside";
  // The ray runs one unit above the ground along the chosen direction, with the direction's y used
  // as z.
  EXPECT_FALSE(f.engine.physics().Raycast({0, 1, 0}, {intent.direction.x, 0, intent.direction.y},
                                          BattlePlanner::kLookAhead))
      << "a free step";
}

// The slime stands where it makes a living character kite. Disabling the health component is how
// this test puts the character out of play, and the planner must then return the default intent,
// with no direction or target.
TEST(BattlePlannerDeathTest, ADeadCharacterIsNotSteered) {
  BattleFixture f;
  f.content.enemies.templates = {Template("Slime", "Slime1Orange")};
  f.content.levels.levels = {OneLevel(1, {Wave(1, {{"Slime", 1, 1}})})};
  f.Build();
  f.pooler().SpawnFromPool("Slime", {2, 0, 0}, Quat{});
  f.character()->GetComponent<HealthSystem>()->SetEnabled(false);
  EXPECT_EQ(BattlePlanner::Plan(f.levels(), f.engine.physics(), f.scene()), BattleIntent{});
}

}  // namespace
