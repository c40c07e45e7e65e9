#pragma once
// CharacterStatsCalculation: the battle character's stats after the rewards collected so
// far. Each stat reward carries one modifier; the modifiers, in reward order, are sorted by
// priority (lower first, ties keep reward order) and applied one after another to a fresh
// copy of the base stats. With base maxHealth 100, ("Health", "Add", 50, 0) and
// ("Health", "Multiply", 2, 1) give 300; with the priorities swapped, 250.
//
// Nothing is stored: the reward list is rebuilt at every start by replaying the completed
// tasks, so the stats are always computed from scratch. The replay calculates after every
// reward, so a reward is worked in on its own: a modifier changes only its own stat, and
// each stat keeps its modifiers in application order with the value after each. A new one
// then costs only the modifiers of its stat that apply after it, none when its priority is
// the highest so far for that stat, and thousands of replayed rewards load in linear time.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "catalogue/character_stats.h"
#include "catalogue/reward_so.h"
#include "catalogue/stat_modifier.h"
#include "catalogue/stat_reward.h"

class CharacterStatsCalculation {
 public:
  using Rewards = std::vector<std::shared_ptr<const RewardSO>>;

  /// The full calculation; the result is a new record, which GetModifiedStats returns
  /// from then on. Holders of an earlier result keep theirs unchanged.
  const std::shared_ptr<CharacterStats>& CalculateStats(const CharacterStats& baseStats, const Rewards& activeRewards);
  /// The last calculation's reward list with `newRewards` appended, worked out for the cost
  /// of the new rewards alone; the result, again a new record, is the full calculation's.
  const std::shared_ptr<CharacterStats>& AddRewards(std::span<const std::shared_ptr<const RewardSO>> newRewards);

  /// Takes in one modifier per reward of exactly the StatReward kind, in order; a reward
  /// listed twice counts twice.
  void UpdateRewards(std::span<const std::shared_ptr<const RewardSO>> rewards);
  /// Takes in the reward's modifier after those of its priority and below: a stat name
  /// that is not known warns "Stat Not Valid" and changes nothing.
  void ApplyStatReward(const StatReward& reward);
  /// The modifiers taken in, in the order they apply: ascending priority, ties in reward order.
  std::vector<StatModifier> StatModifiers() const;
  /// val1 combined with val2; dividing by 0 warns "Division by Zero" and an unknown
  /// operation "Operation Not Valid", and both give 0.
  static float ApplyOperation(float val1, float val2, std::string_view operationName);

  /// The base stats of the last calculation.
  const CharacterStats& BaseStats() const { return baseStats_; }
  /// The result of the last calculation; null before the first.
  const std::shared_ptr<CharacterStats>& GetModifiedStats() const { return modifiedStats_; }

 private:
  /// One modifier of a stat, with the stat's value once it has applied.
  struct Step {
    int priority;
    std::optional<StatOperation> operation;  ///< empty for an unknown operation name
    float value;
    float after = 0;
  };
  static float Apply(float stat, const Step& step);
  /// Recomputes a stat's values from step `from` on.
  void Reapply(StatKind kind, std::size_t from);
  const std::shared_ptr<CharacterStats>& Publish();

  CharacterStats baseStats_;
  /// Each stat's modifiers in application order; indexed by StatKind.
  std::array<std::vector<Step>, kStatKindCount> steps_;
  /// Every modifier taken in, by priority, each priority's in reward order.
  std::map<int, std::vector<StatModifier>> byPriority_;
  std::shared_ptr<CharacterStats> modifiedStats_;
};
