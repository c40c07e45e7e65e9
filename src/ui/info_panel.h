#pragma once
// InfoPanel: the merge screen's description of the item selected on the board, with
// the recycle button for items that can be turned back into energy. With nothing
// selected it shows a hint instead.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "widgets/custom_button.h"

class MergeItem;

class InfoPanel : public Component {
 public:
  /// Raised when the recycle button is released.
  Event<> RecycleEvent;
  Ref<Text> primaryDescrLabel;
  Ref<Text> secondaryDescrLabel;
  Ref<Text> recycleAmountLabel;  ///< on the recycle button
  Ref<CustomButton> recycleButton;

  static inline const std::string primaryDefaultText = "Merge items to complete quests.";
  static inline const std::string secondaryDefaultText = "";

  /// Describes `item` from its catalogue entry; nullptr (nothing selected) shows the hint.
  void UpdatePanel(const MergeItem* item);
  /// The hint, with the recycle button hidden.
  void SetDefault();
  /// Shows the recycle button with "+amount" (an empty label for 0), or hides it.
  void SetRecycleEnabled(bool enabled, int amount);
  void SetPrimaryDescription(const std::string& text);
  void SetSecondaryDescription(const std::string& text);
  void Recycle();

  void Awake() override;
};
