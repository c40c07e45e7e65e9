#pragma once
// MergeTaskReqItem: one required item on a task card, shown with the item's picture. Its
// highlight tells the player the board already holds that item; it bounces when a taken
// item lands on it during the completion fly-in.

#include <memory>
#include <string>

#include "catalogue/merge_item_base.h"
#include "platform/core/event.h"
#include "widgets/custom_button.h"

#include "platform/ui/color.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "widgets/level_badge.h"

class FeedbackPlayer;
class Image;
class RectTransform;

class MergeTaskReqItem : public Component {
 public:
  // Editor wiring, set by the icon template.
  Ref<FeedbackPlayer> bounceFeedback;  ///< optional
  /// Shown while not highlighted.
  Ref<Image> background;
  Ref<Image> icon;
  /// Shown while highlighted.
  Ref<Image> highlightedImage;
  /// Optional; the required item's level.
  Ref<LevelBadge> levelBadge;
  /// Optional; shown while the board holds the item only on a half-locked tile.
  Ref<GameObject> halfLockedMark;
  /// Optional; a press on it raises TappedEvent with the required item.
  Ref<CustomButton> button;

  /// The item was tapped, to tell where it comes from.
  Event<const MergeItemBase&> TappedEvent;

  /// Shows the highlighted image instead of the background, or the reverse.
  void Highlight(bool highlighted);
  void Bounce();
  void Awake() override;
  /// The required item's picture, a colour emoji.
  void SetIcon(const std::string& glyph);
  /// The item asked for: its level on the badge (hidden for null), and what a tap tells.
  void SetRequiredItem(std::shared_ptr<const MergeItemBase> entry);
  /// Shows or hides the mark that the item is on the board but not yet usable.
  void MarkHalfLocked(bool marked);
  void SetWidth(float width);
  void SetHeight(float height);
  void SetBackgroundColor(Color color);

  /// The icon's own rectangle; null when the template gave it none.
  RectTransform* rectTransform();

 private:
  Ref<RectTransform> rectTransform_;
  std::shared_ptr<const MergeItemBase> required_;
};
