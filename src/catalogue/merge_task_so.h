#pragma once
// MergeTaskSO: one task definition: the items it asks for and the reward it pays.
// ItemRequirement lists one entry per wanted item, so an entry listed twice asks for
// two such items.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/merge_item_base.h"
#include "catalogue/reward_so.h"

struct ItemRequirement {
  std::vector<std::shared_ptr<const MergeItemBase>> requiredItems;
};

class MergeTaskSO {
 public:
  MergeTaskSO(int id, ItemRequirement itemRequirement, std::shared_ptr<const RewardSO> reward)
      : ID(id), itemRequirement_(std::move(itemRequirement)), reward_(std::move(reward)) {}

  /// Catalogue ID; tasks are offered in ascending ID order from 1.
  int ID;

  const ItemRequirement& GetRequirements() const { return itemRequirement_; }
  /// The reward, or null when none was given.
  const std::shared_ptr<const RewardSO>& GetReward() const { return reward_; }
  /// The reward's text; empty without a reward.
  std::string GetRewardText() const { return reward_ ? reward_->rewardText : std::string(); }

 private:
  ItemRequirement itemRequirement_;
  std::shared_ptr<const RewardSO> reward_;
};
