#pragma once
// StatReward: a reward that changes one character stat through its modifier.

#include "catalogue/reward_so.h"
#include "catalogue/stat_modifier.h"

class StatReward : public RewardSO {
 public:
  StatModifier statModifier;

  const StatModifier& GetStatModifier() const { return statModifier; }
};
