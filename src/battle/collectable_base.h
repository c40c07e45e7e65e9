#pragma once
// CollectableBase: what the battle needs of a resource pick-up. An enemy's drop sets what
// the pick-up is worth and hands its collection to the level manager; the level manager
// clears the pick-ups left lying when a level is loaded. The character's own pick-up
// component derives from it.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

class CollectableBase : public Component {
 public:
  /// Raised with the amount when the resource has reached the character.
  Event<float> OnResourceCollected;

  /// Sets what the pick-up is worth and of what.
  virtual void SetResource(int amount, std::string name) = 0;
};
