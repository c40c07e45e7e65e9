#include "ui/info_panel.h"

#include "merge/merge_item.h"

void InfoPanel::Awake() {
  SetDefault();
  if (CustomButton* button = recycleButton.Get()) button->onPointerUpEvent.Add(this, &InfoPanel::Recycle);
}

void InfoPanel::UpdatePanel(const MergeItem* item) {
  const MergeItemBase* entry = item ? item->GetItemBase().get() : nullptr;
  if (!entry) {
    SetDefault();
    return;
  }
  SetRecycleEnabled(entry->isRecyclable, entry->recycleAmount);
  SetPrimaryDescription(entry->primaryDescrText);
  SetSecondaryDescription(entry->secondaryDescrText);
}

void InfoPanel::SetDefault() {
  SetRecycleEnabled(false, 0);
  SetPrimaryDescription(primaryDefaultText);
  SetSecondaryDescription(secondaryDefaultText);
}

void InfoPanel::SetRecycleEnabled(bool enabled, int amount) {
  CustomButton* button = recycleButton.Get();
  if (!enabled) {
    if (button) button->SetEnabled(false);
    return;
  }
  if (button) button->SetEnabled(true);
  // Appended rather than "+" + ...: GCC 12 warns falsely (-Wrestrict) about that form.
  if (Text* label = recycleAmountLabel.Get()) label->text = amount > 0 ? std::string("+").append(std::to_string(amount)) : "";
}

void InfoPanel::SetPrimaryDescription(const std::string& text) {
  if (Text* label = primaryDescrLabel.Get()) label->text = text;
}

void InfoPanel::SetSecondaryDescription(const std::string& text) {
  if (Text* label = secondaryDescrLabel.Get()) label->text = text;
}

void InfoPanel::Recycle() { RecycleEvent.Raise(); }
