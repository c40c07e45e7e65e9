#pragma once
// CameraService: a plain follow camera that the service locator hands out. Once started it
// keeps its offset from the target in the ground plane, gliding toward it after all updates
// of a frame, and keeps its own height. The battle uses CameraManager instead.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Camera;
class GameObject;

class CameraService : public Component {
 public:
  Vec3 offset;
  /// Rate per second at which the camera follows.
  float lerpCoef = 3;

  /// Follows `obj` at the offset it has from it now.
  void StartFollow(GameObject* obj);
  void StopFollow() { followStarted = false; }
  /// The camera, the one on this object when none was set.
  Camera* cam();
  void SetCam(Camera* camera) { cam_ = camera; }

  void LateUpdate() override;

 private:
  Ref<Camera> cam_;
  bool followStarted = false;
  Ref<GameObject> target;
};
