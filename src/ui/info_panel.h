#pragma once
// InfoPanel: the merge screen's description of the item selected on the board, with
// the recycle button for items that can be turned back into energy. With nothing
// selected it shows a hint instead. Above the description a line tells where the item
// stands in its chain ("Crystal · Level 3 of 8"); under it, for a generator, a line keeps
// telling its state ("Ready in 1:05").

#include <memory>
#include <string>

#include "catalogue/merge_database.h"
#include "merge/merge_item_generator.h"
#include "merge/tile.h"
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
  /// Optional; "+0" where the amount label stays empty, so a recycle worth nothing says so.
  Ref<Text> zeroAmountLabel;
  Ref<CustomButton> recycleButton;
  /// Optional; the chain and level line.
  Ref<Text> levelLabel;
  /// Optional; a generator's state, kept up to date while it is shown.
  Ref<Text> stateLabel;
  /// Where the level line looks up the chains' top levels.
  std::shared_ptr<const MergeDatabase> database;

  static inline const std::string primaryDefaultText = "Merge items to complete quests.";
  static constexpr const char* kLockedTitle = "Locked tile";
  static constexpr const char* kLockedHow = "Opens when a tile next to it is opened";
  static constexpr const char* kHalfLockedTitle = "Half-locked tile";
  static constexpr const char* kEmptyHalfLockedHow = "Opens when an item on it is merged";
  static inline const std::string secondaryDefaultText = "";

  /// Describes `item` from its catalogue entry; nullptr (nothing selected) shows the hint.
  void UpdatePanel(const MergeItem* item);
  /// How a locked or half-locked `tile` opens, with what a half-locked one holds:
  /// "Drop another <name> on it: the merge opens the tile".
  void DescribeLock(const Tile& tile);
  /// Where `entry`, asked for by a task, comes from, with its chain and level.
  void DescribeRequirement(const MergeItemBase& entry);
  /// The hint, with the recycle button hidden.
  void SetDefault();
  /// Shows the recycle button with "+amount" (an empty label for 0), or hides it.
  void SetRecycleEnabled(bool enabled, int amount);
  void SetPrimaryDescription(const std::string& text);
  void SetSecondaryDescription(const std::string& text);
  void SetLevelDescription(const std::string& text);
  void Recycle();

  void Awake() override;
  void Update() override;

 private:
  void ShowGeneratorState();

  Ref<MergeItemGenerator> shownGenerator_;
};
