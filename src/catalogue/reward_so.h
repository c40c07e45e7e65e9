#pragma once
// RewardSO: what a task pays when it is completed. A plain reward only shows its icon
// and text on the task card; StatReward adds a stat change. Rewards are shared,
// read-only catalogue data: tasks and the coordinator's reward list refer to them.

#include <string>

class RewardSO {
 public:
  virtual ~RewardSO() = default;

  std::string rewardName = "Not Defined";
  /// Shown on the task card.
  std::string rewardText = "None";
  /// Colour emoji shown on the task card.
  std::string rewardIcon;

  const std::string& GetIcon() const { return rewardIcon; }
};
