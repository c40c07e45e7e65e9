#pragma once
// SuccessScreen: shown after a won level, with the level's rewards in a row and the claim
// button, which loads the next level and returns to the main menu.

#include <memory>
#include <vector>

#include "catalogue/merge_item_base.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "ui/reward_panel.h"
#include "ui/view.h"
#include "widgets/custom_button.h"

class SuccessScreen : public View {
 public:
  Event<> SuccessButtonEvent;

  // Editor wiring.
  Ref<CustomButton> claimButton;
  Ref<RewardPanel> rewardPanel;

  /// Subscribes Claim to the claim button's release.
  void Initialize() override;
  /// Raises SuccessButtonEvent.
  void Claim();
  /// The reward panel shows `rewards`.
  void SetRewards(const std::vector<std::shared_ptr<const MergeItemBase>>& rewards);
};
