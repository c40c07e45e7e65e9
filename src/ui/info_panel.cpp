/*
 * Fills the same labels from one of three sources: a selected item, a locked tile or a task's
 * requirement. Each of these entry points settles shownGenerator_ first, so the state line of an
 * earlier item does not linger, and then writes the recycle button and the three text lines.
 * Update reads that generator again on each call, because its state changes without anyone calling
 * the panel. The chain and origin lines need the database and stay empty without it.
 */
#include "ui/info_panel.h"

#include "catalogue/chain_place.h"
#include "catalogue/item_origin.h"
#include "merge/merge_item.h"
#include "merge/merge_item_generator.h"

void InfoPanel::Awake() {
  SetDefault();
  if (CustomButton* button = recycleButton.Get()) button->onPointerUpEvent.Add(this, &InfoPanel::Recycle);
}

void InfoPanel::UpdatePanel(const MergeItem* item) {
  const MergeItemBase* entry = item ? item->GetItemBase().get() : nullptr;
  shownGenerator_ = nullptr;
  // Should an item carry several generators, the last one in its component list is shown.
  if (entry)
    for (Component* behaviour : item->GetAddedComponents())
      if (auto* generator = dynamic_cast<MergeItemGenerator*>(behaviour)) shownGenerator_ = generator;
  // Comes before the early return, so that clearing the selection also clears the state line.
  ShowGeneratorState();
  if (!entry) {
    SetDefault();
    return;
  }
  SetRecycleEnabled(entry->isRecyclable, entry->recycleAmount);
  SetPrimaryDescription(entry->primaryDescrText);
  SetSecondaryDescription(entry->secondaryDescrText);
  const std::optional<ChainPlace> place =
      database ? ChainPlace::Of(database->GetItemDatabase(), *entry) : std::nullopt;
  SetLevelDescription(place ? place->Describe() : std::string());
}

void InfoPanel::DescribeLock(const Tile& tile) {
  shownGenerator_ = nullptr;
  ShowGeneratorState();
  SetRecycleEnabled(false, 0);
  const MergeItemBase* entry = tile.GetItemInTile() ? tile.GetItemInTile()->GetItemBase().get() : nullptr;
  // The full lock wins: the half-locked text below is for a tile with the half lock alone.
  if (tile.IsTileLocked() || !tile.IsTileHalfLocked()) {
    // A locked tile hides what it holds.
    SetLevelDescription("");
    SetPrimaryDescription(kLockedTitle);
    SetSecondaryDescription(kLockedHow);
    return;
  }
  const std::optional<ChainPlace> place =
      entry && database ? ChainPlace::Of(database->GetItemDatabase(), *entry) : std::nullopt;
  SetLevelDescription(place ? place->Describe() : std::string());
  SetPrimaryDescription(kHalfLockedTitle);
  // The entry can be missing when the tile holds no item; there is no name to ask for then, so the
  // general hint stands in.
  SetSecondaryDescription(entry ? "Drop another " + entry->primaryDescrText + " on it: the merge opens the tile"
                                : std::string(kEmptyHalfLockedHow));
}

void InfoPanel::DescribeRequirement(const MergeItemBase& entry) {
  shownGenerator_ = nullptr;
  ShowGeneratorState();
  SetRecycleEnabled(false, 0);
  const std::optional<ChainPlace> place = database ? ChainPlace::Of(database->GetItemDatabase(), entry) : std::nullopt;
  SetLevelDescription(place ? place->Describe() : std::string());
  SetPrimaryDescription(entry.primaryDescrText);
  SetSecondaryDescription(
      database ? ItemOrigin::Of(database->GetItemDatabase(), entry).Describe(entry.level) : std::string());
}

void InfoPanel::SetDefault() {
  SetRecycleEnabled(false, 0);
  SetPrimaryDescription(primaryDefaultText);
  SetSecondaryDescription(secondaryDefaultText);
  SetLevelDescription("");
}

void InfoPanel::SetRecycleEnabled(bool enabled, int amount) {
  CustomButton* button = recycleButton.Get();
  if (!enabled) {
    if (button) button->SetEnabled(false);
    // The amount labels keep their last text here; the next enabling writes both again.
    return;
  }
  if (button) button->SetEnabled(true);
  // The two labels take turns: an amount of 0 shows this one and empties the other, an amount of 5
  // hides this one and writes "+5".
  if (Text* zero = zeroAmountLabel.Get()) zero->gameObject().SetActive(amount <= 0);
  // Appended rather than "+" + ...: GCC 12 warns falsely (-Wrestrict) about that form.
  if (Text* label = recycleAmountLabel.Get()) label->text = amount > 0 ? std::string("+").append(std::to_string(amount)) : "";
}

void InfoPanel::SetPrimaryDescription(const std::string& text) {
  if (Text* label = primaryDescrLabel.Get()) label->text = text;
}

void InfoPanel::SetSecondaryDescription(const std::string& text) {
  if (Text* label = secondaryDescrLabel.Get()) label->text = text;
}

void InfoPanel::SetLevelDescription(const std::string& text) {
  if (Text* label = levelLabel.Get()) label->text = text;
}

void InfoPanel::Update() { ShowGeneratorState(); }

void InfoPanel::ShowGeneratorState() {
  MergeItemGenerator* generator = shownGenerator_.Get();
  // Without a generator the line is emptied, not left as it was, which is what clears it after a
  // change of selection.
  if (Text* label = stateLabel.Get()) label->text = generator ? generator->StateText() : std::string();
}

void InfoPanel::Recycle() { RecycleEvent.Raise(); }
