/*
 * Works stat rewards into a character's stats one at a time. CalculateStats starts over from a
 * copy of the base stats, while AddRewards builds on the steps already held; both go through
 * UpdateRewards and end in Publish. Each modifier is placed by priority among its stat's steps,
 * and Reapply refreshes the running values from there on, so Publish needs just the last value of
 * each stat.
 */
#include "tasks/character_stats_calculation.h"

#include <typeinfo>

#include "platform/core/log.h"

const std::shared_ptr<CharacterStats>& CharacterStatsCalculation::CalculateStats(const CharacterStats& baseStats,
                                                                                 const Rewards& activeRewards) {
  baseStats_ = baseStats.CreateCopy();
  for (std::vector<Step>& steps : steps_) steps.clear();
  byPriority_.clear();
  UpdateRewards(activeRewards);
  return Publish();
}

const std::shared_ptr<CharacterStats>& CharacterStatsCalculation::AddRewards(
    std::span<const std::shared_ptr<const RewardSO>> newRewards) {
  UpdateRewards(newRewards);
  return Publish();
}

void CharacterStatsCalculation::UpdateRewards(std::span<const std::shared_ptr<const RewardSO>> rewards) {
  // Null rewards are skipped, and so are classes derived from StatReward, since the type must
  // match exactly.
  for (const std::shared_ptr<const RewardSO>& reward : rewards)
    if (reward && typeid(*reward) == typeid(StatReward)) ApplyStatReward(static_cast<const StatReward&>(*reward));
}

void CharacterStatsCalculation::ApplyStatReward(const StatReward& reward) {
  const StatModifier& modifier = reward.GetStatModifier();
  // Recorded before the name is checked, so StatModifiers also lists modifiers whose stat is
  // unknown.
  byPriority_[modifier.priority].push_back(modifier);
  const std::optional<StatKind> kind = ParseStatKind(modifier.statName);
  if (!kind) {
    Log::Warning("Stat Not Valid");
    return;
  }
  // After every step of this priority or below; found from the end, where it usually goes.
  std::vector<Step>& steps = steps_[static_cast<std::size_t>(*kind)];
  // Equal priorities stop the search, which keeps ties in reward order: a new 1 among 0, 1, 1, 2
  // goes in at index 3.
  std::size_t at = steps.size();
  while (at > 0 && steps[at - 1].priority > modifier.priority) --at;
  steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(at),
               Step{modifier.priority, ParseStatOperation(modifier.operationName), modifier.value});
  Reapply(*kind, at);
}

std::vector<StatModifier> CharacterStatsCalculation::StatModifiers() const {
  std::vector<StatModifier> ordered;
  for (const auto& [priority, modifiers] : byPriority_)
    ordered.insert(ordered.end(), modifiers.begin(), modifiers.end());
  return ordered;
}

float CharacterStatsCalculation::ApplyOperation(float val1, float val2, std::string_view operationName) {
  return Apply(val1, Step{0, ParseStatOperation(operationName), val2});
}

float CharacterStatsCalculation::Apply(float stat, const Step& step) {
  // The 0 returned here becomes the stat's running value, and later steps carry on from it.
  if (!step.operation) {
    Log::Warning("Operation Not Valid");
    return 0;
  }
  switch (*step.operation) {
    case StatOperation::Add: return stat + step.value;
    case StatOperation::Subtract: return stat - step.value;
    case StatOperation::Multiply: return stat * step.value;
    case StatOperation::Divide: break;
  }
  if (step.value == 0) {
    Log::Warning("Division by Zero");
    return 0;
  }
  return stat / step.value;
}

void CharacterStatsCalculation::Reapply(StatKind kind, std::size_t from) {
  std::vector<Step>& steps = steps_[static_cast<std::size_t>(kind)];
  // Steps before `from` are unaffected, so their last value is the start. With base 100 and a
  // doubling at priority 1, adding 50 at priority 0 starts from 100 again and gives 150, then 300.
  float stat = from == 0 ? baseStats_.Field(kind) : steps[from - 1].after;
  for (std::size_t i = from; i < steps.size(); ++i) steps[i].after = stat = Apply(stat, steps[i]);
}

const std::shared_ptr<CharacterStats>& CharacterStatsCalculation::Publish() {
  CharacterStats stats = baseStats_.CreateCopy();
  for (std::size_t kind = 0; kind < kStatKindCount; ++kind)
    if (!steps_[kind].empty()) stats.Field(static_cast<StatKind>(kind)) = steps_[kind].back().after;
  // A new record each time leaves earlier results untouched. The returned reference is to the
  // member, so a caller must copy the pointer to keep this result past the next calculation.
  modifiedStats_ = std::make_shared<CharacterStats>(stats);
  return modifiedStats_;
}
