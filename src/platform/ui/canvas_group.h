#pragma once
// CanvasGroup: settings that apply to an object and everything below it. Alphas of
// nested groups multiply. A group at alpha 0 is invisible but still catches the
// pointer; only `blocksRaycasts` false lets it through. Disabled groups count for
// nothing.

#include "platform/core/component.h"

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  /// Standard buttons below a non-interactable group ignore clicks.
  bool interactable = true;
  /// False: nothing below the group is hit by the pointer.
  bool blocksRaycasts = true;

  /// This group's share of what it covers: its alpha when enabled, else 1 (a walk down
  /// the tree multiplies these as it goes).
  float EffectiveAlpha() const;
  /// The product of the alphas of the enabled groups on `object` and its ancestors.
  static float GroupAlpha(const GameObject& object);
  /// False when an enabled group on `object` or an ancestor lets raycasts through it.
  static bool ReceivesRaycasts(const GameObject& object);
  /// False when an enabled group on `object` or an ancestor is not interactable.
  static bool InteractableAt(const GameObject& object);
};
