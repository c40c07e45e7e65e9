/*
 * Trails a target on x and z at an offset captured when following starts, reading both positions
 * afresh in each late update.
 */
#include "character/camera_service.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

void CameraService::StartFollow(GameObject* obj) {
  target = obj;
  if (obj) offset = transform().position() - obj->transform().position();
  followStarted = true;
}

Camera* CameraService::cam() {
  if (!cam_) cam_ = GetComponent<Camera>();
  return cam_.Get();
}

void CameraService::LateUpdate() {
  GameObject* followed = target.Get();
  if (!followStarted || !followed) return;
  const Vec3 goal = followed->transform().position() + offset;
  // At rate 3, a 0.02 s frame covers 0.06 of the way; the clamp keeps a long frame from
  // overshooting.
  const float t = std::clamp(lerpCoef * engine().time().deltaTime, 0.0f, 1.0f);
  const Vec3 p = Vec3::Slerp(transform().position(), goal, t);
  transform().SetPosition({p.x, transform().position().y, p.z});
}
