/*
 * Holds one recycled item at a time. ItemRecycledEvent hands it to Offer, which keeps it in last_
 * and sets a deadline on unscaled time; Update counts the label down and withdraws the offer once
 * the deadline is reached. A press runs Undo, which ends the offer first and checks the tile and
 * the energy before it changes anything.
 */
#include "tasks/recycle_undo.h"

#include <cmath>

#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/tile.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/io/save_change.h"

void RecycleUndo::Awake() {
  if (MergeSystem* system = mergeSystem.Get()) system->ItemRecycledEvent.Add(this, &RecycleUndo::Offer);
  if (CustomButton* button = undoButton.Get())
    button->onPointerDownEvent.Subscribe([self = Ref<RecycleUndo>(this)] {
      if (RecycleUndo* undo = self.Get()) undo->Undo();
    });
  Withdraw();
}

void RecycleUndo::Update() {
  if (!offered_) return;
  const double left = offeredUntil_ - engine().time().unscaledTime;
  if (left <= 0) {
    Withdraw();
    return;
  }
  // Rounded up, so 3.2 seconds left reads 4 and the label never shows 0 while the offer stands.
  if (Text* text = label.Get()) text->text = "Undo\n" + std::to_string(static_cast<int>(std::ceil(left))) + "s";
}

bool RecycleUndo::IsOffered() const { return offered_; }

void RecycleUndo::Offer(const RecycledItem& item) {
  // A second recycle within the window replaces the first, which can then no longer be undone, and
  // starts the full time again.
  last_ = item;
  offered_ = true;
  offeredUntil_ = engine().time().unscaledTime + window;
  if (CustomButton* button = undoButton.Get()) button->gameObject().SetActive(true);
  Update();
}

void RecycleUndo::Withdraw() {
  offered_ = false;
  if (CustomButton* button = undoButton.Get()) button->gameObject().SetActive(false);
}

bool RecycleUndo::Undo() {
  if (!offered_) return false;
  // Withdrawn before the checks, so a refused undo is not offered again and a second press finds
  // nothing to do.
  Withdraw();
  MergeSystem* system = mergeSystem.Get();
  MergeBoard* board = system ? system->board.Get() : nullptr;
  EnergyManager* energy = system ? system->energyManager.Get() : nullptr;
  Tile* tile = board ? board->GetTileAt(last_.row, last_.col) : nullptr;
  // Only the same tile, still free, and only energy that is still there.
  if (!tile || tile->IsTileFilled() || !tile->IsItemRemovable()) return false;
  if (last_.energy > 0 && (!energy || !energy->HasSufficientEnergy(last_.energy))) return false;
  // The item back and the energy taken are saved as one, like the recycle itself.
  SaveChange change(engine().storage());
  // The item goes back before the energy is taken: when the board refuses it, the player has paid
  // nothing.
  if (!board->AddItem(last_.row, last_.col, last_.name, last_.level, false)) return false;
  if (last_.energy > 0) energy->UseEnergy(last_.energy);
  system->UpdateItemsInBoard();
  board->SaveBoard();
  system->UpdateSystem();
  return true;
}
