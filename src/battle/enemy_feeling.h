#pragma once
// EnemyFeeling: an enemy's reactions to hits and to its death. Every hit plays its damage
// effect; its death plays its feedback player and, when the character is near enough to
// see it, leaves a death effect in the enemy's colour at its middle height.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/color.h"
#include "platform/ui/feedback_player.h"

class HealthSystem;
class MainCharBase;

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

  Ref<GameObject> deathParticle;
  Ref<HealthSystem> healthSystem;
  Ref<MainCharBase> mainChar;

  /// Plays the feedback player, then the death effect.
  void StartHaptic();
  void StartDeathParticle();
  void DamageFeedback(float amount);

  void Awake() override;
};
