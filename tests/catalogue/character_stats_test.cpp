/*
 * Pins the link between stat names, StatKind values and CharacterStats fields, and the exact
 * spelling the stat and operation parsers accept. Each accepted name is followed from text to
 * kind, back to text, and then to the field it changes. Text that does not match exactly parses to
 * an empty optional.
 */
#include "catalogue/character_stats.h"

#include <gtest/gtest.h>

#include "catalogue/stat_modifier.h"

namespace {
TEST(CharacterStatsTest, EachStatNameChangesItsField) {
  struct Case {
    const char* name;
    // A pointer to member names the expected field directly, so the check does not lean on Field,
    // which is under test.
    float CharacterStats::*field;
  };
  const Case cases[] = {
      {"Health", &CharacterStats::maxHealth},
      {"MeleeDamage", &CharacterStats::meleeDamage},
      {"BlasterDamage", &CharacterStats::blasterDamage},
      {"Ammo", &CharacterStats::blasterCapacity},
      {"AttackSpeed", &CharacterStats::attackSpeed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<StatKind> kind = ParseStatKind(c.name);
    ASSERT_TRUE(kind);
    EXPECT_EQ(StatKindName(*kind), c.name);
    CharacterStats stats;
    stats.Field(*kind) = 7;
    // The other fields stay at their defaults, so comparing whole records also shows that Field
    // touched nothing else.
    CharacterStats expected;
    expected.*c.field = 7;
    EXPECT_EQ(stats, expected);
  }
}

TEST(CharacterStatsTest, OnlyTheExactNamesAreStats) {
  // Wrong case, the field's own name, empty text and a trailing space all have to fail: nothing is
  // trimmed or folded.
  for (const char* name : {"health", "HEALTH", "Speed", "movementSpeed", "maxHealth", "", "Health "})
    EXPECT_FALSE(ParseStatKind(name)) << name;
}

TEST(CharacterStatsTest, CopyIsASeparateRecord) {
  CharacterStats base{100, 5, 6, 10, 4, 1.5f};
  CharacterStats copy = base.CreateCopy();
  EXPECT_EQ(copy, base);
  copy.maxHealth = 1;
  EXPECT_EQ(base.maxHealth, 100);
  EXPECT_EQ(CharacterStats{}, (CharacterStats{0, 0, 0, 0, 0, 0}));
}

TEST(StatModifierTest, OnlyTheExactNamesAreOperations) {
  EXPECT_EQ(ParseStatOperation("Add"), StatOperation::Add);
  EXPECT_EQ(ParseStatOperation("Subtract"), StatOperation::Subtract);
  EXPECT_EQ(ParseStatOperation("Multiply"), StatOperation::Multiply);
  EXPECT_EQ(ParseStatOperation("Divide"), StatOperation::Divide);
  for (const char* name : {"add", "Plus", "", "Divide "}) EXPECT_FALSE(ParseStatOperation(name)) << name;
}
}  // namespace
