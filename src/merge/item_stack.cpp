/*
 * Keeps the waiting items in a deque whose front is the top, and redraws the stack's widgets
 * through SetTopIcon after each push and pop. Code that changes itemStack directly must call
 * SetTopIcon itself. A press travels from the button through TapHandler to OnTapEvent, and the
 * listener decides whether to take the top item.
 */
#include "merge/item_stack.h"

#include <algorithm>

#include "platform/ui/image.h"
#include "widgets/custom_button.h"

void ItemStack::Awake() {
  if (CustomButton* button = tapButton.Get()) button->onPointerDownEvent.Add(this, &ItemStack::TapHandler);
  SetTopIcon();
}

void ItemStack::SetTopIcon() {
  const MergeItem* top = LookAtTop();
  if (Image* background = backgroundImage.Get()) background->gameObject().SetActive(top != nullptr);
  if (LevelBadge* badge = topBadge.Get()) badge->Show(top ? top->GetItemBase().get() : nullptr);
  const int count = Count();
  if (Text* label = titleLabel.Get()) label->text = count > 0 ? title + " · " + std::to_string(count) : title;
  if (GameObject* go = emptyState.Get()) go->SetActive(count == 0);
  Image* icon = topIcon.Get();
  if (!icon) return;
  icon->SetEnabled(top != nullptr);
  if (top) icon->sprite = Sprite::Glyph(top->GetItemIcon());
}

void ItemStack::TapHandler() {
  if (OnTapEvent.HasSubscribers()) OnTapEvent.Raise();
}

void ItemStack::AddToStack(MergeItem* item) {
  itemStack.emplace_front(item);
  SetTopIcon();
}

// Entries whose item is gone are not counted, so this can be lower than itemStack.size().
int ItemStack::Count() const {
  return static_cast<int>(std::count_if(itemStack.begin(), itemStack.end(), [](const Ref<MergeItem>& item) { return item.Get() != nullptr; }));
}

MergeItem* ItemStack::LookAtTop() const { return itemStack.empty() ? nullptr : itemStack.front().Get(); }

MergeItem* ItemStack::RemoveTop() {
  if (itemStack.empty()) return nullptr;
  MergeItem* top = itemStack.front().Get();
  // A front entry whose item is gone is popped too, so null does not prove the stack is empty.
  itemStack.pop_front();
  SetTopIcon();
  return top;
}

std::vector<MergeItemSaveObj> ItemStack::GetSaveObjs() const {
  std::vector<MergeItemSaveObj> records;
  for (const Ref<MergeItem>& ref : itemStack)
    if (MergeItem* item = ref.Get()) records.push_back(item->GetSaveObj());
  return records;
}
