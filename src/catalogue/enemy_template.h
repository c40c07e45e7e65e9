#pragma once
// EnemyTemplate: one enemy template as enemies.json gives it: its name, which is also the
// tag of its object pool, the kind that sets its stats (one of the kinds of enemy_kind.h,
// or a plain "MeleeEnemy" / "RangeEnemy" scaled by its own parameters), how it looks and
// how large it is, and how many copies its pool makes at a time.

#include <optional>
#include <string>
#include <vector>

#include "catalogue/enemy_kind.h"
#include "platform/core/math.h"
#include "platform/ui/color.h"

struct EnemyTemplate {
  /// The names of the two plain bases, scaled by `parameters`.
  static constexpr const char* kPlainMelee = "MeleeEnemy";
  static constexpr const char* kPlainRange = "RangeEnemy";
  /// The tag of the enemies' shots' pool, which no enemy template may take.
  static constexpr const char* kProjectilePoolTag = "Projectile";

  std::string name;
  /// A kind name, or kPlainMelee / kPlainRange.
  std::string kind;
  EnemyBaseKind base = EnemyBaseKind::Melee;
  /// The colour emoji it is drawn as.
  std::string emoji;
  /// The ring under it, also the colour of its death effect.
  Color color;
  /// Its mover: a cylinder of this radius and height.
  float radius = 0.5f;
  float height = 2;
  /// Seconds between health reaching 0 and the death announcement.
  float deadDelay = 0.4f;
  /// Height of its health bar above the ground.
  float healthBarHeight = 2.3f;
  /// Where a ranged enemy's shots leave it, in its own frame: ahead of it at chest height.
  Vec3 firePoint{0, 1.2f, 0.6f};
  /// Copies its pool makes at start and each time it runs dry.
  int poolSize = 10;
  /// The chance that it drops a crystal when it dies.
  float crystalDropChance = 0;
  /// The scaling of a plain base; its row of the enemy parameter table.
  std::optional<EnemyParameter> parameters;
};

struct EnemyContent {
  std::vector<EnemyTemplate> templates;

  /// The template of that name, or null.
  const EnemyTemplate* Find(const std::string& name) const {
    for (const EnemyTemplate& t : templates)
      if (t.name == name) return &t;
    return nullptr;
  }
};
