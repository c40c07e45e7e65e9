/*
 * Lays out a centred row of square boxes, one for each reward with a catalogue entry. Awake has to
 * read the panel's size first, because the box size is derived from it. SetRewards then replaces
 * the earlier row, which listedRewards remembers for removal.
 */
#include "ui/reward_panel.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"
#include "ui/reward_box.h"

void RewardPanel::Awake() {
  if (const RectTransform* rect = GetComponent<RectTransform>()) {
    parentRectWidth = rect->size.x;
    parentRectHeight = rect->size.y;
  }
}

void RewardPanel::CalculateTransform(int rewardCount) {
  // The width holds n boxes and n - 1 gaps of blankRatio boxes: width 400, ratio 0.5 and 3 rewards
  // give 400 / (1 + 3) = 100.
  unitValue = parentRectWidth / (blankRatio * static_cast<float>(rewardCount - 1) + static_cast<float>(rewardCount));
  if (unitValue > parentRectHeight) unitValue = parentRectHeight;
}

void RewardPanel::SetRewards(const std::vector<std::shared_ptr<const MergeItemBase>>& rewardItems) {
  if (!listedRewards.empty()) RemoveList();
  // A level may list a reward that is not in the catalogue; it has no picture to show, and
  // the row is laid out over the rewards that do.
  std::vector<const MergeItemBase*> shown;
  for (const std::shared_ptr<const MergeItemBase>& item : rewardItems) {
    if (item)
      shown.push_back(item.get());
    else
      Log::Warning("Reward is null");
  }
  const int count = static_cast<int>(shown.size());
  CalculateTransform(count);
  if (count == 0) return;
  for (int i = 0; i < count; ++i) {
    GameObject* box = scene().Instantiate(rewardBoxTemplate, &transform());
    if (!box) continue;
    // Listed before the component check, so RemoveList also destroys a box without a RewardBox.
    listedRewards.emplace_back(box);
    RewardBox* reward = box->GetComponent<RewardBox>();
    if (!reward) {
      Log::Warning("Component is missing");
      continue;
    }
    if (RectTransform* rect = reward->layoutRect()) rect->size = {unitValue, unitValue};
    // Steps of box plus gap around the middle: size 100 and ratio 0.5 put three boxes at -150, 0
    // and 150.
    const float x = (1 + blankRatio) * unitValue * (static_cast<float>(i) - static_cast<float>(count - 1) / 2);
    box->transform().localPosition = {x, 0, 0};
    reward->SetIcon(Sprite::Glyph(shown[i]->icon));
  }
}

void RewardPanel::RemoveList() {
  for (const Ref<GameObject>& box : listedRewards) Destroy(box.Get());
  listedRewards = {};
}
