#pragma once
// FollowCameraBase: what the level flow needs of the battle camera. When a level is left the
// camera stops following and goes back to where following began; when the next character
// stands, it follows that one. The character's camera component derives from it.

#include "platform/core/component.h"

class GameObject;

class FollowCameraBase : public Component {
 public:
  /// Follows `obj`, jumping to it at once.
  virtual void StartFollow(GameObject* obj) = 0;
  virtual void StopFollow() = 0;
  /// Puts the camera where following last began.
  virtual void ReturnToFirstPoint() = 0;
};
