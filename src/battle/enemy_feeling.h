#pragma once
// EnemyFeeling: an enemy's reactions to hits and to its death. Every hit plays its damage
// effect; its death plays its feedback player and, when the character is near enough to
// see it, leaves a death effect in the enemy's colour at its middle height. A knock-back
// hands the enemy to physics for a moment: its mover stops colliding and its rigid body takes
// the push, then the mover takes over again.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/ui/color.h"
#include "platform/ui/feedback_player.h"

class CharacterController;
class HealthSystem;
class MainCharBase;
class Rigidbody;

class EnemyFeeling : public Component {
 public:
  /// No death effect this far from the character or farther.
  static constexpr float kDeathEffectRange = 20;

  // Editor wiring; each part is optional.
  Ref<FeedbackPlayer> hapticFeedback;
  /// Played on every hit.
  Ref<FeedbackPlayer> damageParticleSystem;
  /// The death effect; it carries an EnemyDeathParticle.
  Prefab deathParticleTemplate;
  /// The enemy's colour, which its death effect takes.
  Color skinColor = Color::White();
  /// The height of the enemy's mover.
  float controllerHeight = 0;
  /// How long, in game seconds, physics moves the enemy after a knock-back.
  float knockbackControllerOffTime = 0.2f;

  Ref<GameObject> deathParticle;
  Ref<HealthSystem> healthSystem;
  Ref<MainCharBase> mainChar;
  Ref<CharacterController> controller;
  Ref<Rigidbody> rb;

  /// Plays the feedback player, then the death effect.
  void StartHaptic();
  void StartDeathParticle();
  void DamageFeedback(float amount);
  /// Pushes the enemy by the impulse `direction`; run it with StartRoutine.
  Routine KnockBack(Vec3 direction);

  void Awake() override;
  void OnEnable() override;
};
