#include "merge/merge_item_consumable.h"

#include <string>

#include "merge/merge_board.h"
#include "merge/merge_item.h"
#include "merge/tile.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/io/save_change.h"
#include "widgets/audio_manager.h"

void MergeItemConsumable::Setup(const MergeItemConsumableBase& base) {
  consumableBase = &base;
  mergeItem = GetComponent<MergeItem>();
  MergeItem* item = mergeItem.Get();
  if (!item) return;
  item->StartBounceLoop();
  item->ItemActivatedEvent.Add(this, &MergeItemConsumable::ConsumeItem);
}

void MergeItemConsumable::Start() { SetMergeBoard(MergeBoard::Instance()); }

void MergeItemConsumable::SetMergeBoard(MergeBoard* board) { mergeBoard = board; }

void MergeItemConsumable::ConsumeItem() {
  MergeItem* item = mergeItem.Get();
  MergeBoard* board = mergeBoard.Get();
  // Without a board the energy could not be given; the item stays for a later try.
  if (!item || !board || !consumableBase) return;
  // The energy given and the board without the item are saved as one, or a crash could pay twice.
  SaveChange change(engine().storage());
  if (AudioManager* audio = AudioManager::instance())
    audio->Play("EnergyCollectLv" + std::to_string(item->GetItemLevel()));
  consumableBase->Consume(board->energyAddEvent);
  if (Tile* tile = item->GetParentTile()) tile->SetTileAvailability(true);
  item->StopBounceLoop();
  item->DestroyItem();
  board->UpdateItemsInBoard();
  board->SaveBoard();
}
