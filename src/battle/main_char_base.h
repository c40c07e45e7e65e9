#pragma once
// MainCharBase: what the battle needs of the player character. The level manager hands
// every new character the modified stats and, on the first level, sets how many blaster
// bullets it holds; the service locator hands the character out; the state snapshot asks it
// for what only the character knows. The character's own component derives from it.

#include "catalogue/character_stats.h"
#include "platform/core/component.h"
#include "platform/io/save_obj.h"

class MainCharBase : public Component {
 public:
  /// Takes `stats` as the character's own: health, speed, damage, ammunition.
  virtual void UpdateCharStats(const CharacterStats& stats) = 0;
  /// Sets the bullets left in the blaster.
  virtual void UpdateRemainingBullets(float bullets) = 0;
  /// Adds the character's own members to its part of the --state-out snapshot.
  virtual void ReportState(Json& character) const {}
};
