/*
 * Moves a bar with its target each frame and ends the follow when the target's death event is
 * raised. SetupBar stores the references and subscribes DestroyHealthBar; both that handler and
 * OnDestroy unsubscribe, looking the health component up afresh through TargetHealth.
 */
#include "widgets/bar_follow.h"

#include "platform/core/log.h"

void BarFollow::SetupBar(GameObject* target, float targetHeight, GameObject* anchor) {
  enemy = target;
  enemyHeight = targetHeight;
  healthBarPoint = anchor;
  if (IDeathSource* health = TargetHealth()) {
    health->DeathEvent().Add(this, &BarFollow::DestroyHealthBar);
  } else {
    Log::Warning("There is no health system");
  }
}

void BarFollow::UpdatePosition() {
  GameObject* target = enemy.Get();
  GameObject* anchor = healthBarPoint.Get();
  if (!target || !anchor) return;
  const Vec3 ground = target->transform().position();
  // A target at (3, 0, 5) with its anchor at height 2 puts the bar at (3, 2, 5).
  transform().SetPosition({ground.x, anchor->transform().position().y, ground.z});
}

void BarFollow::EnableBar() {
  // Placing comes first so that the bar does not appear at the spot where it was last hidden.
  UpdatePosition();
  gameObject().SetActive(true);
}

void BarFollow::DisableBar() { gameObject().SetActive(false); }

void BarFollow::DestroyHealthBar() {
  if (IDeathSource* health = TargetHealth()) health->DeathEvent().Remove(this, &BarFollow::DestroyHealthBar);
  Destroy(this);
}

void BarFollow::Update() { UpdatePosition(); }

void BarFollow::OnDestroy() {
  if (IDeathSource* health = TargetHealth()) health->DeathEvent().Remove(this, &BarFollow::DestroyHealthBar);
}

IDeathSource* BarFollow::TargetHealth() const {
  GameObject* target = enemy.Get();
  return target ? target->GetComponent<IDeathSource>() : nullptr;
}
