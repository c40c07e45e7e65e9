#pragma once
// EnemyIndicator: the arrow at the character's feet that points at the nearest enemy while
// nothing is in melee reach. It is a free-standing object that follows the character; when
// disabled it waits far below the ground, out of sight. Losing its target does not hide it:
// it stays where it last was.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class EnemyBase;
class GameObject;

class EnemyIndicator : public Component {
 public:
  /// Follows `parent` from now on, hidden until it gets a target.
  void SetupParent(GameObject* parent);
  /// Points at `target` from now on; an empty target leaves it as it is.
  void UpdateTarget(EnemyBase* target);
  void Enable();
  void Disable();
  bool IsEnabled() const { return isEnabled; }
  EnemyBase* Target() const { return target.Get(); }

  void Update() override;

 private:
  Vec3 AnchorPoint() const;

  Ref<EnemyBase> target;
  bool isEnabled = false;
  Ref<GameObject> parent;
};
