#pragma once
// LightSaber: the character's melee weapon. Its blade and hilt show while it is open; the
// trail shows during a swing; hits are tested around its hit point. It starts closed.

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class GameObject;

class LightSaber : public Component {
 public:
  // Editor wiring.
  /// The saber's own animator ("Closing").
  Ref<Animator> animator;
  Ref<GameObject> trail;
  Ref<GameObject> lightObj;
  Ref<GameObject> bottomPart;
  /// Where hits are tested.
  Ref<GameObject> hitPoint;
  bool isActive = false;

  void Open();
  void Close();
  void EnableTrail() { SetShown(trail, true); }
  void DisableTrail() { SetShown(trail, false); }

  void Awake() override;

 private:
  static void SetShown(const Ref<GameObject>& part, bool shown);
};
