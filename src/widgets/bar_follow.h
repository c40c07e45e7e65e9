#pragma once
// BarFollow: keeps a world-space bar above its character: the character's ground
// position at the height of the character's bar anchor. When the character dies the
// follow component takes itself off; the health component removes the bar itself.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

/// The health component of a bar's character, as the bar sees it: the battle's
/// HealthSystem implements it so that bars can leave with the character.
class IDeathSource {
 public:
  /// Raised once the character has died.
  virtual Event<>& DeathEvent() = 0;

 protected:
  ~IDeathSource() = default;
};

class BarFollow : public Component {
 public:
  Ref<GameObject> enemy;  ///< the character followed, enemy or player
  float enemyHeight = 0;
  Ref<GameObject> healthBarPoint;  ///< the anchor whose height the bar takes

  /// Starts following `target` at the height of `anchor`. A target without a health
  /// component is followed too, with a warning, but its death does not end the follow.
  void SetupBar(GameObject* target, float targetHeight, GameObject* anchor);
  /// Moves the bar over the target; nothing once the target or the anchor is gone.
  void UpdatePosition();
  /// Places the bar, then shows it.
  void EnableBar();
  void DisableBar();
  /// Leaves the target's death list and removes this component (not the bar object).
  void DestroyHealthBar();

  void Update() override;
  /// A bar removed before its character died leaves the death list too, so a pooled
  /// character's list does not fill with dead handlers, one per bar it ever had.
  void OnDestroy() override;

 private:
  /// The target's health component, if it still has one.
  IDeathSource* TargetHealth() const;
};
