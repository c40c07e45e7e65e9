/*
 * Holds a second copy of the enemy formulas and compares it with what EnemyKinds and FindEnemyKind
 * give, so a changed number in the catalogue fails under its row's name. Heavy, Swarm and Glass
 * are formulas shared by several kinds, Fixed wraps stats that ignore the level, and the remaining
 * formulas are written inline in kRows. A kind added to or removed from the catalogue needs the
 * same change in kRows. The later tests pin whole-number rounding, exact names and the general
 * PlainEnemyStats formula.
 */
#include "catalogue/enemy_kind.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

using Formula = std::function<EnemyStats(int)>;
using enum EnemyBaseKind;

// The kinds' formulas as the design table writes them, one row per kind.
struct KindRow {
  const char* name;
  EnemyBaseKind base;
  Formula stats;
};

// The cast is needed because braces refuse to narrow a computed int to float. The arithmetic
// inside the call is still done on ints, before the conversion.
float F(int v) { return static_cast<float>(v); }
// At level 4 this gives 500 * 4 + 20 = 2020, then 5 * 4 + 10 = 30, then 4 and 4.
EnemyStats Heavy(int l) { return {F(500 * l + 20), F(5 * l + 10), F(l), F(l)}; }
EnemyStats Swarm(int l) { return {F(20 * l + 20), F(l + 2), F(l), F(l)}; }
EnemyStats Glass(int l) { return {F(10 * l + 10), F(5 * l + 10), F(l), F(l)}; }
// The returned lambda keeps its own copy of the stats and drops the level, so the row gives the
// same values at every level.
Formula Fixed(EnemyStats stats) {
  return [stats](int) { return stats; };
}

// Row order does not matter, since kinds are looked up by name. PunkOrangeRange divides ints:
// level 9 gives 9 / 5 = 1 and 9 / 2 = 4, not 1.8 and 4.5.
const KindRow kRows[] = {
    {"DemonOrangeMelee", Melee, Heavy},
    {"DemonRedMelee", Melee, Fixed({450, 10, 1, 2.5f})},
    {"DemonYellowMelee", Melee, Heavy},
    {"Geek2OrangeMelee", Melee, Heavy},
    {"Geek2RedMelee", Melee, Fixed({300, 9, 1, 2})},
    {"Geek2YellowMelee", Melee, Heavy},
    {"Punk3OrangeMelee", Melee, Heavy},
    {"Punk3RedMelee", Melee, Fixed({100, 3, 1, 2.5f})},
    {"Punk3YellowMelee", Melee, Heavy},
    {"PunkOrangeRange", Range, [](int l) { return EnemyStats{F(50 * l + 10), 10, F(l / 5), F(l / 2)}; }},
    {"PunkRedRange", Range, [](int l) { return EnemyStats{F(100 * l + 100), F(8 * l), 2, 2.75f}; }},
    {"PunkYellowRange", Range, Glass},
    {"Slime1Orange", Melee, Swarm},
    {"Slime1Red", Melee, Heavy},
    {"Slime1Yellow", Melee, Heavy},
    {"SlimeBalls", Melee, Swarm},
    {"SquidCircleRedMelee", Melee, [](int l) { return EnemyStats{F(200 * l + 50), F(10 * l + 2), 2, 2.5f}; }},
    {"SquidSquareRedRange", Range, [](int l) { return EnemyStats{F(175 * l + 50), F(10 * l + 10), 2, 2.5f}; }},
    {"SquidTriRed", Melee, Fixed({600, 14, 1, 2.2f})},
    {"Teletubbies1OrangeMelee", Melee, Heavy},
    {"Teletubbies1RedMelee", Melee, Fixed({500, 12, 1, 2.5f})},
    {"Teletubbies1YellowMelee", Melee, Heavy},
    {"Teletubbies2OrangeRange", Range, Glass},
    {"Teletubbies2RedRange", Range, [](int l) { return EnemyStats{F(150 * l + 50), F(5 * l + 3), 2, 2.75f}; }},
    {"Teletubbies2YellowRange", Range, Glass},
    {"Teletubbies3OrangeRange", Range, Glass},
    {"Teletubbies3RedRange", Range, [](int l) { return EnemyStats{F(100 * l + 50), F(5 * l + 3), 2, 2.75f}; }},
    {"Teletubbies3YellowRange", Range, Glass},
    {"Vikings1OrangeMelee", Melee, Heavy},
    {"Vikings1RedMelee", Melee, Fixed({150, 5, 2, 2.2f})},
    {"Vikings1YellowMelee", Melee, Heavy},
    {"YodaOrangeRange", Range, Glass},
    {"YodaRedRange", Range, [](int l) { return EnemyStats{F(150 * l + 100), F(10 * l + 3), 2, 2}; }},
    {"YodaYellowRange", Range, Glass},
    {"FenaMeleeEnemy", Melee, Heavy},
};

TEST(EnemyKindTest, EveryKindAtSeveralLevelsFollowsItsFormula) {
  // The loop below only proves that each row has a kind. Equal sizes, together with unique names,
  // also rule out a kind that has no row.
  ASSERT_EQ(EnemyKinds().size(), std::size(kRows));
  for (const KindRow& row : kRows) {
    const EnemyKind* kind = FindEnemyKind(row.name);
    ASSERT_NE(kind, nullptr) << row.name;
    EXPECT_EQ(kind->base, row.base) << row.name;
    // Level 0 leaves only the constants, 4 and 5 lie on either side of the step in l / 5, and odd
    // levels show the rounding of l / 2.
    for (int level : {0, 1, 2, 4, 5, 9})
      EXPECT_EQ(kind->stats(level), row.stats(level)) << row.name << " at level " << level;
  }
}

TEST(EnemyKindTest, TheEdgeCasesOfTheTable) {
  const EnemyKind& demon = *FindEnemyKind("DemonOrangeMelee");
  EXPECT_EQ(demon.stats(0), (EnemyStats{20, 10, 0, 0}));
  EXPECT_EQ(demon.stats(4), (EnemyStats{2020, 30, 4, 4}));
  // Whole-number division: no fire below level 5, no movement at level 1.
  const EnemyKind& punk = *FindEnemyKind("PunkOrangeRange");
  for (int level = 1; level <= 4; ++level) EXPECT_EQ(punk.stats(level).attackSpeed, 0) << level;
  for (int level = 5; level <= 9; ++level) EXPECT_EQ(punk.stats(level).attackSpeed, 1) << level;
  // Level / 2 in whole numbers for levels 1 to 5, hence the level - 1 index: 3 / 2 is 1 and 5 / 2
  // is 2.
  const float moves[] = {0, 1, 1, 2, 2};
  for (int level = 1; level <= 5; ++level) EXPECT_EQ(punk.stats(level).movementSpeed, moves[level - 1]) << level;
  EXPECT_EQ(FindEnemyKind("PunkRedRange")->stats(0).damage, 0);
}

TEST(EnemyKindTest, NamesAreExactAndUnique) {
  std::set<std::string_view> names;
  // insert reports false in second when the name is already in the set, so a repeated name fails
  // here.
  for (const EnemyKind& kind : EnemyKinds()) EXPECT_TRUE(names.insert(kind.name).second) << kind.name;
  EXPECT_EQ(FindEnemyKind("slime1orange"), nullptr);
  EXPECT_EQ(FindEnemyKind("MeleeEnemy"), nullptr) << "the plain bases are not kinds";
}

TEST(EnemyKindTest, ThePlainFormulaAddsTheLinearAndSquareTermsToEachConstant) {
  // The first three values are the square, linear and constant terms of the damage, the next three
  // those of the first stat, and the last two pass through unchanged. At level 3 that is 40 + 60 +
  // 45 = 145 and 4 + 6 + 4.5 = 14.5.
  const EnemyParameter p{0.5f, 2, 4, 5, 20, 40, 1.5f, 2};
  EXPECT_EQ(PlainEnemyStats(p, 0), (EnemyStats{40, 4, 1.5f, 2}));
  EXPECT_EQ(PlainEnemyStats(p, 3), (EnemyStats{40 + (20 * 3 + 5 * 9), 4 + (2 * 3 + 0.5f * 9), 1.5f, 2}));
}

}  // namespace
