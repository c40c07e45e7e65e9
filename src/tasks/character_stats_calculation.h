#pragma once
// CharacterStatsCalculation: the battle character's stats after the rewards collected so
// far. Each stat reward carries one modifier; the modifiers, in reward order, are sorted by
// priority (lower first, ties keep reward order) and applied one after another to a fresh
// copy of the base stats. With base maxHealth 100, ("Health", "Add", 50, 0) and
// ("Health", "Multiply", 2, 1) give 300; with the priorities swapped, 250.
//
// Nothing is stored: the reward list is rebuilt at every start by replaying the completed
// tasks, so the stats are always computed from scratch.

#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/character_stats.h"
#include "catalogue/reward_so.h"
#include "catalogue/stat_modifier.h"
#include "catalogue/stat_reward.h"

class CharacterStatsCalculation {
 public:
  /// The modifiers of the last calculation, in the order they were applied.
  std::vector<StatModifier> statModifiers;

  /// The full calculation; the result is a new record, which GetModifiedStats returns
  /// from then on. Holders of an earlier result keep theirs unchanged.
  const std::shared_ptr<CharacterStats>& CalculateStats(
      const CharacterStats& baseStats, const std::vector<std::shared_ptr<const RewardSO>>& activeRewards);

  /// statModifiers := one modifier per reward of exactly the StatReward kind, in order;
  /// a reward listed twice counts twice.
  void UpdateRewards(const std::vector<std::shared_ptr<const RewardSO>>& activeRewards);
  void ApplyStatReward(const StatReward& reward);
  /// Ascending priority; equal priorities keep their order.
  void OrderStatsByPriority();
  /// Applies one modifier to the current result; an unknown stat warns "Stat Not Valid"
  /// and changes nothing.
  void ApplyToStat(std::string_view statName, std::string_view operationName, float value);
  /// val1 combined with val2; dividing by 0 warns "Division by Zero" and an unknown
  /// operation "Operation Not Valid", and both give 0.
  static float ApplyOperation(float val1, float val2, std::string_view operationName);

  /// The result of the last calculation; null before the first.
  const std::shared_ptr<CharacterStats>& GetModifiedStats() const { return modifiedStats_; }

 private:
  std::shared_ptr<CharacterStats> modifiedStats_;
};
