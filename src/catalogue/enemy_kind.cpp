/*
 * Turns an enemy's level into its four stats by one of two routes. A named kind has a row in a
 * constant table, whose function pointer computes the stats; a plain base has no row and goes
 * through PlainEnemyStats with its own parameters. Neither route keeps state, so the same level
 * gives the same stats each time.
 */
#include "catalogue/enemy_kind.h"

#include <array>

namespace {
using enum EnemyBaseKind;

// Casts explicitly because braces refuse to narrow a run-time int to float.
float F(int value) { return static_cast<float>(value); }

// The formula families most kinds share.
EnemyStats Heavy(int l) { return {F(500 * l + 20), F(5 * l + 10), F(l), F(l)}; }
// Level 5 gives 120 health, 7 damage and 5 for both speeds.
EnemyStats Swarm(int l) { return {F(20 * l + 20), F(l + 2), F(l), F(l)}; }
EnemyStats Glass(int l) { return {F(10 * l + 10), F(5 * l + 10), F(l), F(l)}; }

// Values follow the field order of EnemyStats: health, damage, attack speed, movement speed.
// Formulas with an unnamed parameter ignore the level. Divisions happen in int before the cast, so
// PunkOrangeRange at level 7 gets 360 health, 10 damage, 7 / 5 = 1 attack speed and 7 / 2 = 3
// movement speed.
constexpr std::array kKinds = {
    EnemyKind{"DemonOrangeMelee", Melee, Heavy},
    EnemyKind{"DemonRedMelee", Melee, [](int) { return EnemyStats{450, 10, 1, 2.5f}; }},
    EnemyKind{"DemonYellowMelee", Melee, Heavy},
    EnemyKind{"Geek2OrangeMelee", Melee, Heavy},
    EnemyKind{"Geek2RedMelee", Melee, [](int) { return EnemyStats{300, 9, 1, 2}; }},
    EnemyKind{"Geek2YellowMelee", Melee, Heavy},
    EnemyKind{"Punk3OrangeMelee", Melee, Heavy},
    EnemyKind{"Punk3RedMelee", Melee, [](int) { return EnemyStats{100, 3, 1, 2.5f}; }},
    EnemyKind{"Punk3YellowMelee", Melee, Heavy},
    EnemyKind{"PunkOrangeRange", Range, [](int l) { return EnemyStats{F(50 * l + 10), 10, F(l / 5), F(l / 2)}; }},
    EnemyKind{"PunkRedRange", Range, [](int l) { return EnemyStats{F(100 * l + 100), F(8 * l), 2, 2.75f}; }},
    EnemyKind{"PunkYellowRange", Range, Glass},
    EnemyKind{"Slime1Orange", Melee, Swarm},
    EnemyKind{"Slime1Red", Melee, Heavy},
    EnemyKind{"Slime1Yellow", Melee, Heavy},
    EnemyKind{"SlimeBalls", Melee, Swarm},
    EnemyKind{"SquidCircleRedMelee", Melee, [](int l) { return EnemyStats{F(200 * l + 50), F(10 * l + 2), 2, 2.5f}; }},
    EnemyKind{"SquidSquareRedRange", Range,
              [](int l) { return EnemyStats{F(175 * l + 50), F(10 * l + 10), 2, 2.5f}; }},
    EnemyKind{"SquidTriRed", Melee, [](int) { return EnemyStats{600, 14, 1, 2.2f}; }},
    EnemyKind{"Teletubbies1OrangeMelee", Melee, Heavy},
    EnemyKind{"Teletubbies1RedMelee", Melee, [](int) { return EnemyStats{500, 12, 1, 2.5f}; }},
    EnemyKind{"Teletubbies1YellowMelee", Melee, Heavy},
    EnemyKind{"Teletubbies2OrangeRange", Range, Glass},
    EnemyKind{"Teletubbies2RedRange", Range, [](int l) { return EnemyStats{F(150 * l + 50), F(5 * l + 3), 2, 2.75f}; }},
    EnemyKind{"Teletubbies2YellowRange", Range, Glass},
    EnemyKind{"Teletubbies3OrangeRange", Range, Glass},
    EnemyKind{"Teletubbies3RedRange", Range, [](int l) { return EnemyStats{F(100 * l + 50), F(5 * l + 3), 2, 2.75f}; }},
    EnemyKind{"Teletubbies3YellowRange", Range, Glass},
    EnemyKind{"Vikings1OrangeMelee", Melee, Heavy},
    EnemyKind{"Vikings1RedMelee", Melee, [](int) { return EnemyStats{150, 5, 2, 2.2f}; }},
    EnemyKind{"Vikings1YellowMelee", Melee, Heavy},
    EnemyKind{"YodaOrangeRange", Range, Glass},
    EnemyKind{"YodaRedRange", Range, [](int l) { return EnemyStats{F(150 * l + 100), F(10 * l + 3), 2, 2}; }},
    EnemyKind{"YodaYellowRange", Range, Glass},
    EnemyKind{"FenaMeleeEnemy", Melee, Heavy},
};
}  // namespace

std::span<const EnemyKind> EnemyKinds() { return kKinds; }

// The returned pointer leads into the constant table, so it stays valid for the whole run and the
// caller must not free it. The plain base names are not in the table and give null.
const EnemyKind* FindEnemyKind(std::string_view name) {
  for (const EnemyKind& kind : kKinds)
    if (kind.name == name) return &kind;
  return nullptr;
}

EnemyStats PlainEnemyStats(const EnemyParameter& p, int level) {
  const float l = static_cast<float>(level);
  // Health comes first here although EnemyParameter lists damage first. With hpConstant 100, a
  // linear term of 20 and a square term of 5, level 4 gives 100 + (80 + 80) = 260. Both speeds are
  // constants that do not grow with the level.
  return {p.hpConstant + (p.hpLevelParameter * l + p.hpLevelSquareParameter * l * l),
          p.damageConstant + (p.damageLevelParameter * l + p.damageLevelSquareParameter * l * l),
          p.attackSpeedConstant, p.movementSpeedConstant};
}
