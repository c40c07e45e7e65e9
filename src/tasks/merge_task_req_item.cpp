/*
 * Shows one required item as an icon with lit, half-locked and level marks, and reports taps on
 * it. The owning card sets the entry, size and marks after creating it; Awake wires the button,
 * and a press raises TappedEvent with whatever entry is set at that moment.
 */
#include "tasks/merge_task_req_item.h"

#include <utility>

#include "platform/ui/feedback_player.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"

void MergeTaskReqItem::Highlight(bool highlighted) {
  Image* back = background.Get();
  Image* lit = highlightedImage.Get();
  // The two images are swapped as a pair, so if either is missing neither is touched, and the icon
  // never ends up with both hidden by this call.
  if (!back || !lit) {
    Log::Warning("Background or Highlight Image is missing");
    return;
  }
  back->gameObject().SetActive(!highlighted);
  lit->gameObject().SetActive(highlighted);
}

void MergeTaskReqItem::Bounce() {
  if (FeedbackPlayer* feedback = bounceFeedback.Get()) feedback->Play();
}

void MergeTaskReqItem::SetIcon(const std::string& glyph) {
  if (Image* picture = icon.Get()) picture->sprite = Sprite::Glyph(glyph);
}

void MergeTaskReqItem::Awake() {
  if (CustomButton* press = button.Get())
    press->onPointerDownEvent.Subscribe([self = Ref<MergeTaskReqItem>(this)] {
      // Both the item and its entry are checked at the time of the press, so a press before
      // SetRequiredItem, or after a null entry, raises nothing.
      MergeTaskReqItem* item = self.Get();
      if (item && item->required_) item->TappedEvent.Raise(*item->required_);
    });
}

void MergeTaskReqItem::SetRequiredItem(std::shared_ptr<const MergeItemBase> entry) {
  required_ = std::move(entry);
  // Reads required_, since entry has been moved from. A null entry is passed on to the badge as
  // null.
  if (LevelBadge* badge = levelBadge.Get()) badge->Show(required_.get());
}

void MergeTaskReqItem::MarkHalfLocked(bool marked) {
  if (GameObject* mark = halfLockedMark.Get()) mark->SetActive(marked);
}

void MergeTaskReqItem::SetWidth(float width) {
  if (RectTransform* rect = rectTransform()) rect->size.x = width;
}

void MergeTaskReqItem::SetHeight(float height) {
  if (RectTransform* rect = rectTransform()) rect->size.y = height;
}

void MergeTaskReqItem::SetBackgroundColor(Color color) {
  if (Image* back = background.Get()) back->color = color;
}

RectTransform* MergeTaskReqItem::rectTransform() {
  if (!rectTransform_) rectTransform_ = GetComponent<RectTransform>();
  return rectTransform_.Get();
}
