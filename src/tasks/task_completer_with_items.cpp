#include "tasks/task_completer_with_items.h"

#include <utility>

#include "merge/merge_item.h"
#include "merge/tile.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "tasks/merge_task_card.h"
#include "tasks/merge_task_req_item.h"

TaskCompleterWithItems::TaskCompleterWithItems(std::vector<MergeItem*> takenItems, MergeTaskCard* card, int id,
                                               GameObject& board)
    : taskID(id), taskCard(card), items(takenItems.begin(), takenItems.end()), boardTransform(&board) {}

void TaskCompleterWithItems::StartCompleter() {
  itemsMoved = 0;
  totalItems = 0;
  MergeTaskCard* card = taskCard.Get();
  if (!card) Log::Warning("ReqItems Missing");
  const int icons = card ? static_cast<int>(card->GetReqItems().size()) : 0;

  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    MergeItem* item = items[i].Get();
    if (!item) continue;
    MergeTaskReqItem* target = i < icons ? card->GetReqItems()[i].Get() : nullptr;
    if (!target) {
      // Nowhere to fly: the item already belongs to the task, so it goes at once rather
      // than staying behind off the board.
      item->Destroy(&item->gameObject());
      continue;
    }
    GameObject* board = boardTransform.Get();
    item->transform().SetParent(board ? &board->transform() : nullptr, true);
    item->MoveTo(target->transform().position());
    std::shared_ptr<TaskCompleterWithItems> self = shared_from_this();
    item->MovementEndEvent.Subscribe([self] { self->ItemMovedHandler(); });
    item->MovementEndEvent.Subscribe([self, i] { self->ItemLanded(i); });
    totalItems += 1;
  }
  if (totalItems == 0) FinishCompleter();
}

void TaskCompleterWithItems::ItemMovedHandler() {
  itemsMoved += 1;
  if (itemsMoved >= totalItems) ProcessCompletedEvent.Raise(taskID);
}

void TaskCompleterWithItems::FinishCompleter() {
  // Stopped where they are, they would never land, and a late landing would report the
  // task a second time.
  for (const Ref<MergeItem>& ref : items) {
    if (MergeItem* item = ref.Get(); !Tile::IsNull(item)) {
      item->PickedUp();
      item->gameObject().SetActive(false);
      item->Destroy(&item->gameObject());
    }
  }
  ProcessCompletedEvent.Raise(taskID);
}

void TaskCompleterWithItems::ItemLanded(int index) {
  if (MergeItem* item = items[index].Get()) {
    item->gameObject().SetActive(false);
    // Nothing uses a handed-in item again; a hidden one would only pile up in the scene.
    item->Destroy(&item->gameObject());
  }
  MergeTaskCard* card = taskCard.Get();
  if (!card || index >= static_cast<int>(card->GetReqItems().size())) return;
  if (MergeTaskReqItem* icon = card->GetReqItems()[index].Get()) icon->Bounce();
}
