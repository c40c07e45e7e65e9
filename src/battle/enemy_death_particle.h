#pragma once
// EnemyDeathParticle: the effect left where an enemy died, an expanding ring in the
// enemy's colour. It plays the sound "Kill" and removes itself after 3 s of game time.

#include "platform/core/component.h"
#include "platform/ui/color.h"

class EnemyDeathParticle : public Component {
 public:
  static constexpr double kLifetime = 3;

  Color color = Color::White();

  void Start() override;

 private:
  Routine PlayAndRemove();
};
