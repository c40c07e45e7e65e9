/*
 * Moves the battle camera toward its target each frame and lets shakes and fades run beside that
 * as routines. Shakes push the camera's real position, not a separate offset, so the follow step
 * in LateUpdate is what draws it back. StartFollow sets the target that LateUpdate reads.
 */
#include "character/camera_manager.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"

namespace {
constexpr float kFadeStep = 0.025f;
}  // namespace

void CameraManager::Awake() { mainCam = GetComponent<Camera>(); }

void CameraManager::LateUpdate() {
  if (!isFollowing) return;
  const Time& time = engine().time();
  const float t1 = std::clamp(modifierOffsetLerpCoeff * time.fixedDeltaTime, 0.0f, 1.0f);
  // Eased before the target check, so the look-ahead keeps settling even while there is no target.
  modifiedOffset = modifiedOffset + (modifiedOffsetDirection * modifiedOffsetCoeff - modifiedOffset) * t1;
  GameObject* target = targetObj.Get();
  if (!target) return;
  const Vec3 goal = target->transform().position() + offset + modifiedOffset;
  // The clamp stops a long frame from overshooting: a coefficient of 5 and a 0.3 s frame give 1.5,
  // cut to 1, which lands on the goal.
  const float t = std::clamp(lerpCoef * time.deltaTime, 0.0f, 1.0f);
  transform().SetPosition(Vec3::Slerp(transform().position(), goal, t));
}

void CameraManager::StartFollow(GameObject* obj) {
  isFollowing = true;
  targetObj = obj;
  // A null target leaves the camera and firstPosition as they were.
  if (!obj) return;
  transform().SetPosition(obj->transform().position() + offset);
  firstPosition = transform().position();
}

void CameraManager::StartFollow(GameObject* obj, Vec3 newOffset) {
  targetObj = obj;
  isFollowing = true;
  offset = newOffset;
}

void CameraManager::SetModifiedOffsetDirection(Vec3 direction) { modifiedOffsetDirection = direction.Normalized(); }

void CameraManager::ShakeCamera(float duration, float magnitude, bool decreasingMagnitude) {
  // The handle keeps only the newest shake; earlier ones run to their end.
  shakeRoutine = StartRoutine(CameraShakeRoutine(duration, magnitude, decreasingMagnitude));
}

void CameraManager::StopCameraShake() { StopRoutine(shakeRoutine); }

Routine CameraManager::CameraShakeRoutine(float duration, float magnitude, bool decreasingMagnitude) {
  float timer = 0;
  while (timer < duration) {
    Vec2 point = engine().random().InsideUnitCircle() * magnitude;
    // Fades linearly: 0.1 s into a 0.4 s shake the push is scaled by 1 - 0.25 = 0.75. The loop
    // condition keeps duration above zero here.
    if (decreasingMagnitude) point = point * (1 - timer / duration);
    transform().SetPosition(transform().position() + transform().right() * point.x + transform().up() * point.y);
    timer += engine().time().fixedDeltaTime;
    co_await NextFixedStep();
  }
}

void CameraManager::FadeToBlack(float time) {
  if (fadeToBlackCanvasObj) StartRoutine(FadeToBlackRoutine(time));
}

Routine CameraManager::FadeToBlackRoutine(float time) {
  fadeToBlackCanvasObj->SetActive(true);
  SetOverlayAlpha(0);
  // Testing time first avoids dividing by zero.
  for (float timer = 0; time > 0 && timer <= time; timer += kFadeStep) {
    SetOverlayAlpha(std::clamp(timer / time, 0.0f, 1.0f));
    co_await WaitSeconds(kFadeStep);
  }
  // The steps can end short of black: a 0.04 s fade stops at 0.025 / 0.04 = 0.625.
  SetOverlayAlpha(1);
}

void CameraManager::SetOverlayAlpha(float alpha) {
  GameObject* overlay = fadeToBlackCanvasObj.Get();
  if (CanvasGroup* group = overlay ? overlay->GetComponent<CanvasGroup>() : nullptr) group->alpha = alpha;
}

void CameraManager::ReturnToFirstPoint() { transform().SetPosition(firstPosition); }
