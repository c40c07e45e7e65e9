#pragma once
// CharRangeAttack: marks the character's ranged-attack part. It has no behaviour of its own:
// the blaster's shots are CharBattle's.

#include "platform/core/component.h"

class CharRangeAttack : public Component {};
