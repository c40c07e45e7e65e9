#include "app/play/battle_planner.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "battle/battle_layers.h"
#include "battle/enemy_base.h"
#include "battle/enemy_move.h"
#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "character/char_battle.h"
#include "character/collectable.h"
#include "character/resource_movement.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"

namespace {

constexpr float kPi = 3.14159265f;
// Rays go at the height of a character's middle, above the floor and below the walls' tops.
constexpr float kRayHeight = 1;
// A blocked direction is turned by this much at a time, either way, up to a half turn.
constexpr float kTurnStep = 25 * kPi / 180;
// A melee enemy this much beyond its reach still pushes the kiting direction a little.
constexpr float kKiteReachOut = 2.5f;
// The blaster sees an enemy no melee enemy stands this close.
constexpr float kShootClearance = 4;
// Close enough to the spawn point to wait there.
constexpr float kHomeReach = 1.5f;
// How much a kite leans toward the nearest shooter, against 1 for the way away.
constexpr float kKiteTowardShooter = 0.6f;
// A ranged enemy this close can shoot the character.
constexpr float kShooterRange = 11;
// A crystal within this distance is pulled in by itself.
constexpr float kCollectReach = 3;

struct Foe {
  const EnemyBase* enemy;
  Vec3 position;
  float distance;
  /// Set for a melee enemy: how close it must come to strike.
  std::optional<float> reach;
};

Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

Vec2 Unit(Vec2 v) {
  const float length = v.Length();
  return length > 1e-6f ? v * (1 / length) : Vec2{};
}

Vec2 Turned(Vec2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool Alive(const EnemyBase& enemy) {
  if (!enemy.gameObject().activeInHierarchy()) return false;
  const HealthSystem* health = enemy.GetComponent<HealthSystem>();
  return health && health->enabled() && health->currentHealth > 0 && !health->IsDeathPending();
}

std::vector<Foe> Foes(const LevelManager& levels, Vec3 own, float ownRadius) {
  std::vector<Foe> foes;
  for (const EnemyBase* enemy : levels.enemyList) {
    if (!enemy || !Alive(*enemy)) continue;
    const Vec3 at = enemy->transform().position();
    Foe foe{enemy, at, (Flat(at) - Flat(own)).Length(), std::nullopt};
    if (const EnemyMove* move = enemy->GetComponent<EnemyMove>()) {
      const CharacterController* mover = move->Controller();
      foe.reach = ownRadius + (mover ? mover->radius() : 0.5f) + EnemyMove::kReachMargin;
    }
    foes.push_back(foe);
  }
  return foes;
}

// `direction` turned the least, either way, until a step along it meets no wall; the
// direction itself when every way is blocked.
Vec2 Free(const Physics& physics, Vec3 own, Vec2 direction) {
  const LayerMask walls = LayerBit(BattleLayers::kObstacle) | LayerBit(BattleLayers::kBoundary);
  const Vec3 origin = own + Vec3{0, kRayHeight, 0};
  for (float turn = 0; turn <= kPi + 1e-3f; turn += kTurnStep)
    for (float side : {1.0f, -1.0f}) {
      const Vec2 d = Turned(direction, side * turn);
      if (!physics.Raycast(origin, Vec3{d.x, 0, d.y}, BattlePlanner::kLookAhead, walls)) return d;
      if (turn == 0) break;
    }
  return direction;
}

bool InSight(const Physics& physics, Vec3 own, const Foe& foe) {
  const Vec3 origin = own + Vec3{0, kRayHeight, 0};
  const Vec3 to = foe.position + Vec3{0, kRayHeight, 0} - origin;
  RayHit hit;
  if (!physics.Raycast(origin, to.Normalized(), hit, to.Length() + 1)) return false;
  return hit.collider && &hit.collider->gameObject() == &foe.enemy->gameObject();
}

}  // namespace

BattleIntent BattlePlanner::Plan(const LevelManager& levels, const Physics& physics, const Scene& scene) {
  GameObject* hero = levels.GetMainChar();
  const HealthSystem* health = hero ? hero->GetComponent<HealthSystem>() : nullptr;
  if (!hero || !health || !health->enabled() || health->currentHealth <= 0) return {};
  const Vec3 own = hero->transform().position();
  const CharacterController* mover = hero->GetComponent<CharacterController>();
  const CharBattle* battle = hero->GetComponent<CharBattle>();
  const std::vector<Foe> foes = Foes(levels, own, mover ? mover->radius() : 0.5f);

  const Foe* nearest = nullptr;
  const Foe* nearestThreat = nullptr;
  Vec2 away;
  float nearestMelee = std::numeric_limits<float>::infinity();
  for (const Foe& foe : foes) {
    if (!nearest || foe.distance < nearest->distance) nearest = &foe;
    if (!foe.reach) continue;
    nearestMelee = std::min(nearestMelee, foe.distance);
    const float gap = foe.distance - *foe.reach;
    if (gap < kKiteMargin && (!nearestThreat || foe.distance < nearestThreat->distance)) nearestThreat = &foe;
    // The nearer an enemy is to striking, the harder it pushes.
    if (gap < kKiteMargin + kKiteReachOut)
      away = away + Unit(Flat(own - foe.position)) * (1 / std::max(0.1f, gap + 0.1f));
  }
  auto intent = [&](BattleIntentKind kind, Vec2 direction, std::string target) {
    return BattleIntent{kind, direction == Vec2{} ? Vec2{} : Free(physics, own, Unit(direction)), std::move(target)};
  };

  // A ranged enemy in range shoots all the time; it goes first.
  const Foe* shooter = nullptr;
  for (const Foe& foe : foes)
    if (!foe.reach && foe.distance <= kShooterRange && (!shooter || foe.distance < shooter->distance))
      shooter = &foe;
  if (nearestThreat) {
    // Squeezed from all sides: step out past the nearest instead.
    if (Unit(away) == Vec2{}) away = Flat(own - nearestThreat->position);
    // Kiting also gains on the shooter, where the way away allows.
    if (shooter) away = Unit(away) + Unit(Flat(shooter->position - own)) * kKiteTowardShooter;
    return intent(BattleIntentKind::Kite, away, nearestThreat->enemy->enemyTag);
  }
  if (nearest) {
    const std::string& tag = nearest->enemy->enemyTag;
    const bool loaded = battle && battle->RemainingBullets() >= 1;
    if (loaded && nearest->distance <= battle->rangedAttackLimit && nearestMelee > kShootClearance &&
        InSight(physics, own, *nearest))
      return intent(BattleIntentKind::Shoot, {}, tag);
    if (shooter)
      return intent(BattleIntentKind::Chase, Flat(shooter->position - own), shooter->enemy->enemyTag);
    if (nearest->reach && nearest->distance <= *nearest->reach + kHoldMargin)
      return intent(BattleIntentKind::Hold, {}, tag);
  }
  if (!nearest || nearest->distance >= kCollectClearance) {
    const Collectable* closest = nullptr;
    float closestDistance = std::numeric_limits<float>::infinity();
    for (const Collectable* crystal : scene.FindObjectsOfType<Collectable>()) {
      const ResourceMovement* flight = crystal->GetComponent<ResourceMovement>();
      if (flight && flight->IsFlying()) continue;
      const float d = (Flat(crystal->transform().position()) - Flat(own)).Length();
      if (d < closestDistance) closest = crystal, closestDistance = d;
    }
    if (closest && closestDistance > kCollectReach)
      return intent(BattleIntentKind::Collect, Flat(closest->transform().position() - own), closest->gameObject().name);
  }
  if (nearest) return intent(BattleIntentKind::Chase, Flat(nearest->position - own), nearest->enemy->enemyTag);
  // Spawners send nobody while the character stands near them; the spawn point is clear
  // of them all.
  const Level* level = levels.GetLevel();
  const GameObject* home = level ? level->GetCharSpawnPoint() : nullptr;
  if (home && (Flat(home->transform().position() - own)).Length() > kHomeReach)
    return intent(BattleIntentKind::Return, Flat(home->transform().position() - own), home->name);
  return {};
}

std::string BattlePlanner::KindName(BattleIntentKind kind) {
  switch (kind) {
    case BattleIntentKind::Idle: return "idle";
    case BattleIntentKind::Kite: return "kite";
    case BattleIntentKind::Shoot: return "shoot";
    case BattleIntentKind::Hold: return "hold";
    case BattleIntentKind::Chase: return "chase";
    case BattleIntentKind::Collect: return "collect";
    case BattleIntentKind::Return: return "return";
  }
  return "";
}
