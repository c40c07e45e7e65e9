/*
 * Looks up the box's rectangle once and keeps it, and sets the picture when wired.
 */
#include "ui/reward_box.h"

#include "platform/core/game_object.h"

RectTransform* RewardBox::layoutRect() {
  if (!layoutRect_) layoutRect_ = GetComponent<RectTransform>();
  return layoutRect_.Get();
}

void RewardBox::SetIcon(const Sprite& sprite) {
  if (Image* image = icon.Get()) image->sprite = sprite;
}
