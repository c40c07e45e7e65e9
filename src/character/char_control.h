#pragma once
// CharControl: steers the battle character. Every frame it checks for ground under the feet,
// moves the character's mover at a constant speed in the joystick's direction (any deflection
// is full speed), turns the character smoothly toward that direction or toward a locked
// enemy, and lets it fall at a hundredth of the world's gravity. It points the battle camera
// at the character, feeds it the look-ahead direction, and switches the movement state
// machine between idle and run on the joystick's touch and release.
//
// Beyond the plain rules: without a joystick the character stands still, without a battle
// camera the camera steps are skipped, and a turn that would leave no direction at all keeps
// the old facing.

#include "catalogue/character_stats.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/layer_mask.h"

class CameraManager;
class CharacterController;
class GameObject;
class Joystick;
class LevelManager;
class MovementSM;

class CharControl : public Component {
 public:
  Ref<CharacterController> controller;
  Ref<MovementSM> movementSM;
  /// Turning rate factor per second.
  float rotationSpeed = 12;
  /// The layers that count as ground.
  LayerMask ground = 0;

  /// Takes the movement speed and the attack speed from `stats`.
  void SetupStats(const CharacterStats& stats);
  /// Faces `target` from now on, also while standing still.
  void LockOn(GameObject* target);
  /// Stops facing the locked target; the target stays stored.
  void LockOff() { locked = false; }
  bool IsLocked() const { return locked; }
  GameObject* LockedTarget() const { return lockedTarget.Get(); }
  float MovementSpeed() const { return movementSpeed; }
  Vec3 MoveVec() const { return moveVec; }
  Vec3 VerticalVelocity() const { return verticalVelocity; }
  bool IsGrounded() const { return isGrounded; }

  /// Joystick handlers: run while the stick is held, idle when it is let go.
  void PointerDown();
  void PointerUp();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void SetupComponents();
  void SubscribeEvents();
  void Move();
  void CheckGrounded();
  void Translate();
  void AddGravity();
  void RotateToDirection(Vec3 direction);
  void ReleaseJoystick();
  void OnDeath();

  Ref<Joystick> joystick;
  Ref<CameraManager> cameraService;
  Ref<LevelManager> levelManager;
  float attackSpeedMultiplier = 1;
  float movementSpeed = 4.5f;
  Vec3 moveVec;
  Vec3 verticalVelocity;
  bool isGrounded = false;
  float groundDistance = 1;
  bool locked = false;
  Ref<GameObject> lockedTarget;
};
