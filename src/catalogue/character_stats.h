#pragma once
// CharacterStats: the battle character's six stats. The editor's base stats live in
// board.json; rewards change a fresh copy of them, so the base record is never touched.
// StatKind names the five stats a reward may change, by their content names.

#include <cstddef>
#include <optional>
#include <string_view>

/// The stats a reward can change; movementSpeed is deliberately not among them.
enum class StatKind { Health, MeleeDamage, BlasterDamage, Ammo, AttackSpeed };
inline constexpr std::size_t kStatKindCount = 5;

/// The kind named exactly (case-sensitive) "Health", "MeleeDamage", "BlasterDamage",
/// "Ammo" or "AttackSpeed"; empty for any other text.
std::optional<StatKind> ParseStatKind(std::string_view name);
/// The content name of `kind`, the inverse of ParseStatKind.
std::string_view StatKindName(StatKind kind);

struct CharacterStats {
  float maxHealth = 0;
  float movementSpeed = 0;
  float blasterCapacity = 0;
  float meleeDamage = 0;
  float blasterDamage = 0;
  float attackSpeed = 0;

  /// A separate record with the same six values.
  CharacterStats CreateCopy() const { return *this; }

  /// The field a stat kind changes ("Health" is maxHealth, "Ammo" blasterCapacity, ...).
  float& Field(StatKind kind);
  float Field(StatKind kind) const;

  friend bool operator==(const CharacterStats&, const CharacterStats&) = default;
};
