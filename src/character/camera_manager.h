#pragma once
// CameraManager: the battle camera. After all updates of a frame it follows its target at a
// fixed offset plus a look-ahead offset that leans toward the movement direction, gliding
// along an arc about the world origin. It shakes on hits (shakes may overlap, and their
// displacements add up until the follow pulls the camera back), can fade the screen to black
// through an overlay, and can jump back to the point where following began.
//
// Beyond the plain rules: a fade of no time is black at once, and every fade ends fully black.

#include "battle/follow_camera_base.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Camera;
class GameObject;

class CameraManager : public FollowCameraBase {
 public:
  // Editor values.
  /// A full-screen black overlay with a CanvasGroup; may be absent.
  Ref<GameObject> fadeToBlackCanvasObj;
  /// Length of the look-ahead offset.
  float modifiedOffsetCoeff = 0;
  /// Rate per second at which the look-ahead offset follows the movement direction.
  float modifierOffsetLerpCoeff = 0;
  /// Rate per second at which the camera follows its goal.
  float lerpCoef = 0;
  /// Fixed offset of the camera from its target.
  Vec3 offset;

  /// Follows `obj`, jumping to it at once; that point is the one ReturnToFirstPoint restores.
  void StartFollow(GameObject* obj) override;
  /// Follows `obj` at `newOffset` from where the camera is now.
  void StartFollow(GameObject* obj, Vec3 newOffset);
  void StopFollow() override { isFollowing = false; }
  /// The look-ahead leans toward `direction` (normalised; none when too short).
  void SetModifiedOffsetDirection(Vec3 direction);
  /// Starts one more shake of `duration` seconds of fixed steps.
  void ShakeCamera(float duration, float magnitude, bool decreasingMagnitude);
  /// Stops the latest shake.
  void StopCameraShake();
  /// Darkens the overlay over `time` seconds; nothing without an overlay.
  void FadeToBlack(float time);
  /// Puts the camera where following last began.
  void ReturnToFirstPoint() override;
  Camera* GetMainCam() const { return mainCam.Get(); }

  bool IsFollowing() const { return isFollowing; }
  GameObject* Target() const { return targetObj.Get(); }
  Vec3 FirstPosition() const { return firstPosition; }
  Vec3 ModifiedOffset() const { return modifiedOffset; }
  Vec3 ModifiedOffsetDirection() const { return modifiedOffsetDirection; }

  void Awake() override;
  void LateUpdate() override;

 private:
  Routine CameraShakeRoutine(float duration, float magnitude, bool decreasingMagnitude);
  Routine FadeToBlackRoutine(float time);
  void SetOverlayAlpha(float alpha);

  Ref<Camera> mainCam;
  Vec3 firstPosition;
  RoutineHandle shakeRoutine;
  bool isFollowing = false;
  Ref<GameObject> targetObj;
  Vec3 modifiedOffsetDirection;
  Vec3 modifiedOffset;
};
