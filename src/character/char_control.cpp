/*
 * Turns joystick input into motion, facing and movement states. Awake gathers the partner objects
 * before subscribing to their events. Each frame then checks the ground, walks and applies
 * gravity, in that order, with verticalVelocity carrying the fall from frame to frame. A lock set
 * from outside changes only the facing, not the walking direction. Death shuts down the joystick,
 * the state machine and this component.
 */
#include "character/char_control.h"

#include <algorithm>

#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "character/camera_manager.h"
#include "character/main_char.h"
#include "character/movement_sm.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/joystick.h"

namespace {
// Gravity acts on the character at this share of the world's.
constexpr float kGravityShare = 0.01f;
// A movement direction shorter than this counts as none.
constexpr float kNoDirectionSquared = 1e-10f;
// A turn whose result is shorter than this would leave no facing; the old one stays.
constexpr float kNoFacing = 1e-6f;
}  // namespace

void CharControl::Awake() {
  SetupComponents();
  SubscribeEvents();
}

void CharControl::SetupComponents() {
  controller = GetComponent<CharacterController>();
  movementSM = gameObject().AddComponent<MovementSM>();
  movementSM->Setup(this);
  if (MainChar* mainChar = GetComponent<MainChar>()) mainChar->onDeathEvent.Add(this, &CharControl::OnDeath);
  cameraService = scene().FindObjectOfType<CameraManager>();
  if (ManagerProvider* provider = ManagerProvider::Instance()) {
    joystick = dynamic_cast<Joystick*>(provider->GetJoystick());
    levelManager = provider->GetLevelManager();
  }
}

void CharControl::SubscribeEvents() {
  Joystick* stick = joystick.Get();
  if (!stick) {
    Log::Warning("Joystick Missing");
    return;
  }
  stick->onPointerDown.Add(this, &CharControl::PointerDown);
  stick->onPointerUp.Add(this, &CharControl::PointerUp);
  // The level events serve only to detach the stick's handlers, so without a stick they aren't
  // subscribed either.
  if (LevelManager* levels = levelManager.Get()) {
    levels->OnLevelCompleted.Add(this, &CharControl::ReleaseJoystick);
    levels->OnLevelFailed.Add(this, &CharControl::ReleaseJoystick);
  }
}

void CharControl::Start() {
  if (CameraManager* camera = cameraService.Get()) camera->StartFollow(&gameObject());
}

void CharControl::Update() { Move(); }

void CharControl::Move() {
  CheckGrounded();
  Translate();
  AddGravity();
}

void CharControl::CheckGrounded() {
  isGrounded = engine().physics().CheckSphere(transform().position(), groundDistance, ground);
  // Only downward speed is cancelled. Without this the fall speed would keep growing while the
  // character stands.
  if (isGrounded && verticalVelocity.y < 0) verticalVelocity.y = 0;
}

void CharControl::Translate() {
  const Vec2 input = joystick ? joystick->Direction() : Vec2{};
  // Stick x and y become world x and z; a deflection of (0.3, 0.4) gives (0.6, 0, 0.8).
  moveVec = Vec3{input.x, 0, input.y}.Normalized();
  if (CharacterController* mover = controller.Get())
    mover->Move(moveVec * engine().time().deltaTime * movementSpeed);
  // A lock lets a zero direction through, because RotateToDirection replaces it with the direction
  // to the target.
  if (moveVec.LengthSquared() >= kNoDirectionSquared || locked) {
    RotateToDirection(moveVec);
    if (CameraManager* camera = cameraService.Get()) camera->SetModifiedOffsetDirection(moveVec);
  }
}

void CharControl::AddGravity() {
  const float dt = engine().time().deltaTime;
  // Time enters twice: here it turns acceleration into speed, below speed into distance. A world
  // gravity of -9.81 adds -0.0981 per second.
  verticalVelocity.y += engine().physics().gravity().y * kGravityShare * dt;
  if (CharacterController* mover = controller.Get()) mover->Move(verticalVelocity * dt);
}

void CharControl::RotateToDirection(Vec3 direction) {
  const Vec3 own = transform().position();
  // If the locked target no longer exists, the passed direction is used instead.
  if (GameObject* target = locked ? lockedTarget.Get() : nullptr) {
    const Vec3 at = target->transform().position();
    direction = {at.x - own.x, 0, at.z - own.z};
  }
  const Vec3 forward = transform().forward();
  const float t = std::clamp(rotationSpeed * engine().time().deltaTime, 0.0f, 1.0f);
  // At rate 12 and 1/60 s, t is 0.2, so forward (0, 0, 1) blended toward (1, 0, 0) gives (0.2, 0,
  // 0.8). A zero direction merely shortens forward, but with t at 1 nothing is left, which the
  // length test catches.
  const Vec3 turned = forward + (direction - forward) * t;
  if (turned.Length() < kNoFacing) return;
  transform().SetForward(turned);
}

void CharControl::LockOn(GameObject* target) {
  lockedTarget = target;
  locked = true;
}

void CharControl::PointerDown() {
  if (MovementSM* sm = movementSM.Get()) sm->SwitchState(sm->Run);
}

void CharControl::PointerUp() {
  if (MovementSM* sm = movementSM.Get()) sm->SwitchState(sm->Idle);
}

void CharControl::ReleaseJoystick() {
  if (Joystick* stick = joystick.Get()) {
    stick->onPointerDown.Remove(this, &CharControl::PointerDown);
    stick->onPointerUp.Remove(this, &CharControl::PointerUp);
  }
  if (LevelManager* levels = levelManager.Get()) {
    levels->OnLevelCompleted.Remove(this, &CharControl::ReleaseJoystick);
    levels->OnLevelFailed.Remove(this, &CharControl::ReleaseJoystick);
  }
}

void CharControl::OnDeath() {
  if (Joystick* stick = joystick.Get()) stick->Disable();
  if (MovementSM* sm = movementSM.Get()) {
    // The Death state has to be entered before the machine is destroyed.
    sm->SwitchState(sm->Death);
    Destroy(sm);
  }
  Destroy(this);
}

void CharControl::SetupStats(const CharacterStats& stats) {
  movementSpeed = stats.movementSpeed;
  attackSpeedMultiplier = stats.attackSpeed;
  // The machine exists only after Awake; an earlier call stores the speeds but doesn't reach it.
  if (MovementSM* sm = movementSM.Get()) sm->UpdateAttackSpeed(stats.attackSpeed);
}
