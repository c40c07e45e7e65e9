#pragma once
// RewardBox: one reward's picture on the success screen, laid out by the reward panel.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

class RewardBox : public Component {
 public:
  /// Editor wiring: the picture of the reward.
  Ref<Image> icon;

  /// The box's own layout rectangle, looked up on first use.
  RectTransform* layoutRect();
  /// Shows `sprite` as the reward's picture.
  void SetIcon(const Sprite& sprite);

 private:
  Ref<RectTransform> layoutRect_;
};
