#pragma once
// ItemStack: items waiting beside the board (battle rewards and starting items), last in,
// first out. They are ordinary items, created but hidden and on no tile. A press on the
// stack's button (a press, not a release) raises OnTapEvent, and the board moves the top
// item onto the first free tile.

#include <deque>
#include <string>
#include <vector>

#include "merge/merge_item.h"
#include "merge/merge_item_save_obj.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "widgets/level_badge.h"

class CustomButton;
class Image;

class ItemStack : public Component {
 public:
  Event<> OnTapEvent;
  /// Index 0 is the top; a deque, as loading puts every saved item on top in turn.
  std::deque<Ref<MergeItem>> itemStack;

  // Editor wiring.
  Ref<CustomButton> tapButton;
  /// Shows the top item's icon.
  Ref<Image> topIcon;
  /// Optional; its object is shown only while the stack holds an item.
  Ref<Image> backgroundImage;
  /// Optional; the top item's level.
  Ref<LevelBadge> topBadge;
  /// Optional; the stack's name with how many items wait ("Stack · 3"), or just the name.
  Ref<Text> titleLabel;
  std::string title = "Stack";
  /// Optional; shown while the stack is empty, so it reads as empty rather than broken.
  Ref<GameObject> emptyState;

  /// Shows the top item's icon, or hides the icon and background when the stack is empty;
  /// shows the count or the empty state to match.
  void SetTopIcon();
  /// The items waiting.
  int Count() const;
  /// Raises OnTapEvent if anyone listens.
  void TapHandler();
  /// Puts `item` on top.
  void AddToStack(MergeItem* item);
  /// The top item, or null.
  MergeItem* LookAtTop() const;
  /// Takes the top item off, or gives null when the stack is empty.
  MergeItem* RemoveTop();
  /// One record per stack item, top first.
  std::vector<MergeItemSaveObj> GetSaveObjs() const;

  void Awake() override;
};
