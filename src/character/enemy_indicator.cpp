/*
 * Keeps an arrow at its owner's feet, turned toward a target. SetupParent comes first, since
 * AnchorPoint measures from the owner; UpdateTarget then shows the arrow and Update moves and
 * turns it, until Disable drops the target and parks it.
 */
#include "character/enemy_indicator.h"

#include "battle/enemy_base.h"
#include "platform/core/game_object.h"

namespace {
// Just above the ground, so the arrow is not hidden in it.
constexpr float kAboveGround = 0.1f;
// How far below the anchor a hidden arrow waits.
constexpr float kOutOfSight = 100;
}  // namespace

Vec3 EnemyIndicator::AnchorPoint() const {
  const GameObject* owner = parent.Get();
  return owner ? owner->transform().position() + Vec3{0, kAboveGround, 0} : transform().position();
}

void EnemyIndicator::SetupParent(GameObject* newParent) {
  parent = newParent;
  transform().SetPosition(AnchorPoint());
  Disable();
}

void EnemyIndicator::Disable() {
  target.Reset();
  isEnabled = false;
  // With an upright owner at height 0 the arrow waits at 0.1 - 100 = -99.9.
  const Vec3 up = parent ? parent->transform().up() : Vec3{0, 1, 0};
  transform().SetPosition(AnchorPoint() - up * kOutOfSight);
}

void EnemyIndicator::UpdateTarget(EnemyBase* newTarget) {
  target = newTarget;
  if (newTarget && !isEnabled) Enable();
}

void EnemyIndicator::Enable() {
  isEnabled = true;
  transform().SetPosition(AnchorPoint());
}

void EnemyIndicator::Update() {
  EnemyBase* pointed = target.Get();
  if (!pointed) return;
  if (!isEnabled) Enable();
  transform().SetPosition(AnchorPoint());
  const Vec3 own = transform().position();
  const Vec3 at = pointed->transform().position();
  // Height is left out so the arrow stays level: from (2, 0.1, 3) to an enemy at (5, 1, 7) it
  // faces (3, 0, 4).
  transform().SetForward({at.x - own.x, 0, at.z - own.z});
}
