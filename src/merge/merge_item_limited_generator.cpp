/*
 * Hands out a chest's stored items, one per activation, and removes the chest when the list runs
 * out. Setup ties the component to its item's activation, save and load events, and those events
 * drive the rest. The list starts absent, is set by FillItems or LoadHandler, loses entries from
 * the front in GenerateItem and is copied into the item's record by SaveHandler.
 */
#include "merge/merge_item_limited_generator.h"

#include <memory>
#include <utility>

#include "merge/merge_board.h"
#include "merge/merge_item.h"
#include "merge/merge_item_save_obj.h"
#include "merge/tile.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

void MergeItemLimitedGenerator::Setup() {
  mergeItem = GetComponent<MergeItem>();
  MergeItem* item = mergeItem.Get();
  if (!item) return;
  item->ItemActivatedEvent.Add(this, &MergeItemLimitedGenerator::GenerateItem);
  item->SaveEvent.Add(this, &MergeItemLimitedGenerator::SaveHandler);
  item->LoadEvent.Add(this, &MergeItemLimitedGenerator::LoadHandler);
}

void MergeItemLimitedGenerator::Start() { SetMergeBoard(MergeBoard::Instance()); }

void MergeItemLimitedGenerator::SetMergeBoard(MergeBoard* board) { mergeBoard = board; }

void MergeItemLimitedGenerator::FillItems(std::vector<LimitedGeneratorItem> newItems) { items = std::move(newItems); }

void MergeItemLimitedGenerator::GenerateItem() {
  MergeItem* item = mergeItem.Get();
  MergeBoard* board = mergeBoard.Get();
  if (!item) return;
  item->PlayBounce();
  if (!items || !board) return;  // never filled: the chest only bounces

  // An empty list goes straight to removal, while an absent one returned above. With two entries
  // and room on the board, the first activation places one and saves, and the second places the
  // last and removes the chest in the same call.
  if (!items->empty()) {
    const LimitedGeneratorItem& next = items->front();
    // `next` refers into the vector, so the entry may be erased only after the board has used it.
    if (board->AddGeneratedItem(item->GetPosition(), next.name, next.level, false)) items->erase(items->begin());
    // A full board leaves the list as it was.
    if (!items->empty()) {
      board->SaveBoard();
      return;
    }
  }
  RemoveChest();
}

// Dereferences item and board unchecked: GenerateItem has already returned if either was null.
void MergeItemLimitedGenerator::RemoveChest() {
  MergeItem* item = mergeItem.Get();
  MergeBoard* board = mergeBoard.Get();
  // The tile is reached through the item, so it is freed before the item is destroyed.
  if (Tile* tile = item->GetParentTile()) tile->SetTileAvailability(true);
  item->DestroyItem();
  board->UpdateItemsInBoard();
  board->SaveBoard();
}

void MergeItemLimitedGenerator::FirstTimeSetup() { Log::Info("First Time Chest"); }

void MergeItemLimitedGenerator::SaveHandler() {
  MergeItem* item = mergeItem.Get();
  if (!item) return;
  auto record = std::make_unique<MergeItemLimitedGeneratorSaveObj>();
  if (items) record->remainingItems = *items;
  item->AddComponentToSave(std::move(record));
}

void MergeItemLimitedGenerator::LoadHandler() {
  MergeItem* item = mergeItem.Get();
  const auto* record = item ? item->GetComponentSaveObj<MergeItemLimitedGeneratorSaveObj>() : nullptr;
  if (!record) {
    FirstTimeSetup();
    return;
  }
  items = record->remainingItems;
}
