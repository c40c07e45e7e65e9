/*
 * Checks how stat rewards turn base stats into modified ones. Rewards go in as shared pointers,
 * their modifiers are put in priority order and applied one after another, and the result is a new
 * record that the calculation also keeps. Rewards can be given all at once or added later, and
 * both ways must agree exactly. The log is captured, since bad modifiers are reported as warnings.
 */
#include "tasks/character_stats_calculation.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace {

using Rewards = std::vector<std::shared_ptr<const RewardSO>>;

// Wraps one modifier in a StatReward. The names are passed on as plain text without a check, which
// lets the tests send in unknown stats and operations.
std::shared_ptr<const RewardSO> Stat(std::string statName, std::string operationName, float value, int priority) {
  auto reward = std::make_shared<StatReward>();
  reward->statModifier = {std::move(statName), std::move(operationName), value, priority};
  return reward;
}

// The starting values behind the expected numbers below, such as a health of 100 and a blaster
// capacity of 6.
CharacterStats Base() {
  return {.maxHealth = 100, .movementSpeed = 5, .blasterCapacity = 6, .meleeDamage = 10, .blasterDamage = 4,
          .attackSpeed = 1};
}

struct CharacterStatsCalculationTest : ::testing::Test {
  CharacterStatsCalculationTest() { Log::SetEcho(false); }
  LogCapture log;
  CharacterStatsCalculation calculation;

  // The reference stays valid because the calculation holds on to its latest record. The next
  // calculation replaces that record, so a result has to be read before calling this again.
  const CharacterStats& Calculate(const Rewards& rewards) { return *calculation.CalculateStats(Base(), rewards); }
};

// Lower numbers go first: (100 + 50) * 2 = 300 when the addition leads, 100 * 2 + 50 = 250 when
// the doubling does. With equal priorities the order of the rewards decides between the same two
// results.
TEST_F(CharacterStatsCalculationTest, ModifiersApplyInPriorityOrder) {
  auto times2 = [](int priority) { return Stat("Health", "Multiply", 2, priority); };
  auto plus50 = [](int priority) { return Stat("Health", "Add", 50, priority); };

  EXPECT_FLOAT_EQ(Calculate({plus50(0)}).maxHealth, 150);
  EXPECT_FLOAT_EQ(Calculate({times2(1), plus50(0)}).maxHealth, 300) << "150 after the addition, then doubled";
  EXPECT_FLOAT_EQ(Calculate({times2(0), plus50(1)}).maxHealth, 250);
  EXPECT_FLOAT_EQ(Calculate({plus50(0), times2(0)}).maxHealth, 300) << "equal priorities keep reward order";
  EXPECT_FLOAT_EQ(Calculate({times2(0), plus50(0)}).maxHealth, 250);
  EXPECT_TRUE(log.Warnings().empty());
}

// Adding to the finished result isn't enough. When Subtract 0.3 arrives at priority 0, the earlier
// doubling at priority 1 must come after it: (150 - 0.3) * 2 = 299.4, not 300 - 0.3 = 299.7.
TEST_F(CharacterStatsCalculationTest, RewardsAddedOneAtATimeGiveTheFullCalculationsResult) {
  // Priorities out of order on one stat, so a new modifier lands before ones already applied.
  const Rewards rewards = {Stat("Health", "Multiply", 2, 1),   Stat("Health", "Add", 50, 0),
                           Stat("AttackSpeed", "Multiply", 1.05f, 1), Stat("Ammo", "Add", 1, 0),
                           Stat("Health", "Subtract", 0.3f, 0), Stat("Health", "Divide", 3, 2),
                           Stat("Health", "Add", 7, 1),          Stat("Speed", "Add", 1, 0),
                           Stat("AttackSpeed", "Add", 0.1f, 0)};
  // Gives the calculation its base values; the rewards added below don't bring any.
  calculation.CalculateStats(Base(), {});
  Rewards soFar;
  int badStatWarnings = 0;
  for (const auto& reward : rewards) {
    soFar.push_back(reward);
    SCOPED_TRACE(soFar.size());
    // Holding the old record keeps it alive, so the new one can't turn up at the same address and
    // pass for it.
    const std::shared_ptr<CharacterStats> before = calculation.GetModifiedStats();
    LogCapture adding;
    // Just the newest reward is handed over; the calculation has to remember the earlier ones
    // itself.
    const CharacterStats& added = *calculation.AddRewards(std::span(soFar).last(1));
    // Counted before the full calculation below, which goes through the bad Speed modifier again.
    badStatWarnings += adding.CountWarning("Stat Not Valid");
    CharacterStatsCalculation full;
    EXPECT_EQ(added, *full.CalculateStats(Base(), soFar)) << "to the last bit";
    EXPECT_NE(calculation.GetModifiedStats(), before) << "a new record each time";
    // The kept modifiers must be in the same order as well, since the next addition builds on
    // them.
    std::vector<std::pair<std::string, int>> order, fullOrder;
    for (const StatModifier& m : calculation.StatModifiers()) order.emplace_back(m.statName, m.priority);
    for (const StatModifier& m : full.StatModifiers()) fullOrder.emplace_back(m.statName, m.priority);
    EXPECT_EQ(order, fullOrder);
  }
  EXPECT_EQ(badStatWarnings, 1) << "a bad modifier warns when it comes, not at every calculation after";
}

// One operation per stat, so a modifier that landed in the wrong field would show. Ammo is the
// name for blasterCapacity: 6 + 5 = 11.
TEST_F(CharacterStatsCalculationTest, EachStatNameChangesItsOwnField) {
  const CharacterStats& stats = Calculate({Stat("Health", "Add", 1, 0), Stat("MeleeDamage", "Subtract", 2, 0),
                                           Stat("BlasterDamage", "Multiply", 3, 0), Stat("Ammo", "Add", 5, 0),
                                           Stat("AttackSpeed", "Divide", 4, 0)});
  CharacterStats expected = Base();
  expected.maxHealth = 101;
  expected.meleeDamage = 8;
  expected.blasterDamage = 12;
  expected.blasterCapacity = 11;
  expected.attackSpeed = 0.25f;
  EXPECT_EQ(stats, expected);
}

// An unknown stat name leaves the record alone, while an unknown operation or a division by zero
// sets the named stat to 0. Names are case-sensitive, so "health" and "add" are unknown.
TEST_F(CharacterStatsCalculationTest, BadModifiersWarnAndAreSkippedOrZeroTheStat) {
  struct Case {
    std::shared_ptr<const RewardSO> reward;
    std::string warning;
    float maxHealth;
  };
  const std::vector<Case> cases = {
      {Stat("Speed", "Add", 1, 0), "Stat Not Valid", 100},
      {Stat("health", "Add", 1, 0), "Stat Not Valid", 100},
      {Stat("Health", "Divide", 0, 0), "Division by Zero", 0},
      {Stat("Health", "add", 10, 0), "Operation Not Valid", 0},
      {Stat("Health", "Power", 2, 0), "Operation Not Valid", 0},
  };
  for (const Case& c : cases) {
    // The cast holds because the rewards in this table all come from Stat, which makes a
    // StatReward.
    const auto& modifier = static_cast<const StatReward&>(*c.reward).statModifier;
    SCOPED_TRACE(modifier.statName + " " + modifier.operationName);
    // Without this, warnings from earlier cases would break the comparison with exactly one
    // warning.
    log.Clear();
    const CharacterStats& stats = Calculate({c.reward});
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{c.warning});
    EXPECT_FLOAT_EQ(stats.maxHealth, c.maxHealth);
    EXPECT_FLOAT_EQ(stats.movementSpeed, 5) << "no reward reaches the movement speed";
  }
}

// The plain reward and the null are passed over without harm. The same ammo reward listed twice
// gives 6 + 5 + 5 = 16 and leaves two modifiers.
TEST_F(CharacterStatsCalculationTest, OnlyStatRewardsCountAndARepeatedOneCountsTwice) {
  auto plain = std::make_shared<RewardSO>();
  auto ammo = Stat("Ammo", "Add", 5, 0);
  EXPECT_FLOAT_EQ(Calculate({plain, ammo, nullptr, ammo}).blasterCapacity, 16);
  EXPECT_EQ(calculation.StatModifiers().size(), 2u);
}

// A kind derived from StatReward is not exactly a stat reward.
struct TimedStatReward : StatReward {};

// The type has to match exactly; a check that accepted derived types would give 110 here.
TEST_F(CharacterStatsCalculationTest, RewardsOfAKindDerivedFromStatRewardDoNotCount) {
  auto derived = std::make_shared<TimedStatReward>();
  derived->statModifier = {"Health", "Add", 10, 0};
  EXPECT_FLOAT_EQ(Calculate({derived}).maxHealth, 100);
}

// Results are handed out as shared records, so changing one in place would alter what an earlier
// caller still holds.
TEST_F(CharacterStatsCalculationTest, EveryCalculationMakesANewRecordAndLeavesTheBaseAlone) {
  const CharacterStats base = Base();
  std::shared_ptr<CharacterStats> first = calculation.CalculateStats(base, {});
  EXPECT_EQ(*first, base) << "no rewards: the base values";
  EXPECT_NE(first.get(), &base);

  std::shared_ptr<CharacterStats> second = calculation.CalculateStats(base, {Stat("Health", "Add", 5, 0)});
  EXPECT_NE(first, second);
  EXPECT_EQ(calculation.GetModifiedStats(), second);
  EXPECT_FLOAT_EQ(first->maxHealth, 100) << "an earlier holder keeps its result";
  EXPECT_FLOAT_EQ(second->maxHealth, 105);
  EXPECT_EQ(base, Base());
}

}  // namespace
