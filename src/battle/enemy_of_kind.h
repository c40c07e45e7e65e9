#pragma once
// EnemyOfKind: an enemy of one of the game's kinds (DemonOrangeMelee, PunkRedRange, ...):
// its melee or ranged base, with the kind's fixed formulas in place of the base's
// parameters. The parameter table therefore changes nothing for it.

#include <string_view>

#include "catalogue/enemy_kind.h"

template <class Base>
class EnemyOfKind : public Base {
 public:
  explicit EnemyOfKind(const EnemyKind& kind) : kind_(kind) {}

  void SetEnemyStats(int level) override { this->ApplyStats(kind_.stats(level)); }
  std::string_view KindName() const override { return kind_.name; }
  bool UsesParameters() const override { return false; }

 private:
  const EnemyKind& kind_;
};
