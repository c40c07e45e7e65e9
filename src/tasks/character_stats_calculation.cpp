#include "tasks/character_stats_calculation.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

#include "platform/core/log.h"

const std::shared_ptr<CharacterStats>& CharacterStatsCalculation::CalculateStats(
    const CharacterStats& baseStats, const std::vector<std::shared_ptr<const RewardSO>>& activeRewards) {
  UpdateRewards(activeRewards);
  OrderStatsByPriority();
  modifiedStats_ = std::make_shared<CharacterStats>(baseStats.CreateCopy());
  for (const StatModifier& modifier : statModifiers)
    ApplyToStat(modifier.statName, modifier.operationName, modifier.value);
  return modifiedStats_;
}

void CharacterStatsCalculation::UpdateRewards(const std::vector<std::shared_ptr<const RewardSO>>& activeRewards) {
  statModifiers.clear();
  for (const std::shared_ptr<const RewardSO>& reward : activeRewards)
    if (reward && typeid(*reward) == typeid(StatReward)) ApplyStatReward(static_cast<const StatReward&>(*reward));
}

void CharacterStatsCalculation::ApplyStatReward(const StatReward& reward) {
  statModifiers.push_back(reward.GetStatModifier());
}

void CharacterStatsCalculation::OrderStatsByPriority() {
  std::stable_sort(statModifiers.begin(), statModifiers.end(),
                   [](const StatModifier& a, const StatModifier& b) { return a.priority < b.priority; });
}

void CharacterStatsCalculation::ApplyToStat(std::string_view statName, std::string_view operationName, float value) {
  std::optional<StatKind> kind = ParseStatKind(statName);
  if (!kind) {
    Log::Warning("Stat Not Valid");
    return;
  }
  if (!modifiedStats_) modifiedStats_ = std::make_shared<CharacterStats>();
  float& stat = modifiedStats_->Field(*kind);
  stat = ApplyOperation(stat, value, operationName);
}

float CharacterStatsCalculation::ApplyOperation(float val1, float val2, std::string_view operationName) {
  const std::optional<StatOperation> operation = ParseStatOperation(operationName);
  if (!operation) {
    Log::Warning("Operation Not Valid");
    return 0;
  }
  switch (*operation) {
    case StatOperation::Add: return val1 + val2;
    case StatOperation::Subtract: return val1 - val2;
    case StatOperation::Multiply: return val1 * val2;
    case StatOperation::Divide: break;
  }
  if (val2 == 0) {
    Log::Warning("Division by Zero");
    return 0;
  }
  return val1 / val2;
}
