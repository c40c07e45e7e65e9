/*
 * Ties each stat kind to its content name and its record field through one constant table, so
 * parsing, naming and field access cannot disagree.
 */
#include "catalogue/character_stats.h"

#include <array>

namespace {
struct StatEntry {
  StatKind kind;
  std::string_view name;
  float CharacterStats::*field;
};

// EntryOf indexes by the enum's value: Ammo is 3 and takes the fourth row, whatever kind that row
// names. Reordering either list alone would make Field change the wrong stat.
constexpr std::array<StatEntry, 5> kStats{{
    {StatKind::Health, "Health", &CharacterStats::maxHealth},
    {StatKind::MeleeDamage, "MeleeDamage", &CharacterStats::meleeDamage},
    {StatKind::BlasterDamage, "BlasterDamage", &CharacterStats::blasterDamage},
    {StatKind::Ammo, "Ammo", &CharacterStats::blasterCapacity},
    {StatKind::AttackSpeed, "AttackSpeed", &CharacterStats::attackSpeed},
}};

// The table lists the kinds in their declaration order.
const StatEntry& EntryOf(StatKind kind) { return kStats[static_cast<size_t>(kind)]; }
}  // namespace

std::optional<StatKind> ParseStatKind(std::string_view name) {
  for (const StatEntry& entry : kStats)
    if (entry.name == name) return entry.kind;
  return std::nullopt;
}

std::string_view StatKindName(StatKind kind) { return EntryOf(kind).name; }

float& CharacterStats::Field(StatKind kind) { return this->*EntryOf(kind).field; }

float CharacterStats::Field(StatKind kind) const { return this->*EntryOf(kind).field; }
