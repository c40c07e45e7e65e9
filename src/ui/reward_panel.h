#pragma once
// RewardPanel: the success screen's row of reward pictures. The boxes are square and fill
// the panel's width, one gap of blankRatio box sides between neighbours, but are never
// taller than the panel; the row is centred on the panel's origin. The boxes of the last
// success stay until the next rewards are set.

#include <memory>
#include <vector>

#include "catalogue/merge_item_base.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

class RewardPanel : public Component {
 public:
  // Editor wiring.
  /// One box; its root carries a RewardBox.
  Prefab rewardBoxTemplate;

  /// The boxes made for the rewards shown now.
  std::vector<Ref<GameObject>> listedRewards;
  /// The panel's own size, taken when it wakes.
  float parentRectWidth = 0;
  float parentRectHeight = 0;
  /// The side of one box.
  float unitValue = 0;
  /// The gap between boxes, as a share of a box side.
  float blankRatio = 0.3f;

  /// Replaces the boxes with one per reward, in order; null entries are skipped with a warning.
  void SetRewards(const std::vector<std::shared_ptr<const MergeItemBase>>& rewardItems);
  /// The box side for `rewardCount` boxes.
  void CalculateTransform(int rewardCount);
  /// Destroys every box.
  void RemoveList();

  void Awake() override;
};
