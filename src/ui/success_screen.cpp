/*
 * Passes the claim button's release on as an event and the rewards on to the panel, skipping
 * whichever of the two is not wired.
 */
#include "ui/success_screen.h"

void SuccessScreen::Initialize() {
  if (CustomButton* button = claimButton.Get()) button->onPointerUpEvent.Add(this, &SuccessScreen::Claim);
}

void SuccessScreen::Claim() { SuccessButtonEvent.Raise(); }

void SuccessScreen::SetRewards(const std::vector<std::shared_ptr<const MergeItemBase>>& rewards) {
  if (RewardPanel* panel = rewardPanel.Get()) panel->SetRewards(rewards);
}
