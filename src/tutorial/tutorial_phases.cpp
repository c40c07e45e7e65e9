/*
 * Takes the player through the merge tutorial by letting each phase accept one action and then
 * start its successor. Board phases work from press, hold and release, while off-board phases wait
 * for a button or task event. What is pressed, selected, held or dragged is kept on the input, not
 * in the phase, so it carries over a switch. A switch runs the old phase's End, which reports or
 * hides its overlay, before the new phase's Start.
 */
#include "tutorial/tutorial_phases.h"

#include <memory>

#include "merge/energy_manager.h"
#include "merge/merge_item.h"
#include "merge/tile.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/io/settings.h"
#include "tasks/merge_system.h"
#include "tutorial/merge_input_tutorial.h"
#include "tutorial/merge_task_system_tutorial.h"

namespace {

Vec3 At(Vec2 point) { return {point.x, point.y, 0}; }

// Where a press starts: the drag origin is reset and the tile under the pointer becomes
// the pressed tile (none when the press missed the board).
Tile* PressTile(MergeInputTutorial& input) {
  // Each press starts as a tap; only DragPhase's hold step turns it into a drag.
  input.isDragging = false;
  input.dragStartPos = input.PointerPosition();
  Tile* tile = input.RaycastToTile();
  input.selectedTile = tile;
  return tile;
}

// The item of a tile the player may take it from: filled, open and available.
MergeItem* RemovableItem(const Tile& tile) { return tile.IsItemRemovable() ? tile.GetItemInTile() : nullptr; }

}  // namespace

// GeneratorPhase ---------------------------------------------------------------------

void GeneratorPhase::MouseButtonDown() {
  MergeInputTutorial& in = *input;
  Tile* tile = PressTile(in);
  if (!tile) return;
  // Never cleared again: after one press on the selected generator, every release on it
  // activates it.
  MergeItem* selected = MergeInput::IsNull(in.selectedItem.Get()) ? nullptr : in.selectedItem.Get();
  // Compared before the selection changes below: the press that first selects the generator does
  // not match, but a second press on it does.
  if (tile->GetItemInTile() == selected) in.clickedOnSelected = true;
  MergeItem* item = RemovableItem(*tile);
  if (!item) return;
  MarkSelection(false);
  // Pressing another removable item only takes the mark off; the selection itself stays as it was.
  if (item->GetItemName() != TutorialItems::kGenerator) return;
  in.selectedItem = item;
  in.selectedItemEvent.Raise(item);
  item->Select(true);
  in.itemHeldEvent.Raise();
}

void GeneratorPhase::MouseButtonUp() {
  MergeInputTutorial& in = *input;
  Tile* tile = in.RaycastToTile();
  MergeItem* selected = in.selectedItem.Get();
  // The release must land on the tile the selected item belongs to, so sliding off it before
  // letting go activates nothing.
  if (!tile || MergeInput::IsNull(selected) || tile != selected->GetParentTile()) return;
  if (!in.clickedOnSelected || in.isDragging) return;
  MergeInput::ActivateOnTile(selected, tile);
  selected->Select(true);
  // Advance ends this phase, but SetPhase keeps the object until the next switch, so the last line
  // may still run. It uses the local pointer and leaves the generator unmarked for the next phase.
  Advance();
  selected->Select(false);
}

// DragPhase --------------------------------------------------------------------------

void DragPhase::MouseButtonDown() {
  MergeInputTutorial& in = *input;
  Tile* tile = PressTile(in);
  if (!tile) return;
  MergeItem* item = RemovableItem(*tile);
  // A refused press returns before anything is unmarked, so the earlier selection keeps its frame.
  if (!item || !CanDrag(*item, *tile)) return;
  // Must come before the assignment: MarkSelection acts on whatever selectedItem refers to at that
  // moment.
  MarkSelection(false);
  in.selectedItem = item;
  item->Select(true);
  in.selectedItemEvent.Raise(item);
  in.itemHeldEvent.Raise();
}

void DragPhase::MouseButtonHold() {
  MergeInputTutorial& in = *input;
  Tile* tile = in.selectedTile.Get();
  if (MergeInput::IsNull(in.selectedItem.Get()) || !tile) return;
  if (in.isDragging) {
    in.FollowPointer();
    return;
  }
  const Vec2 pointer = in.PointerPosition();
  // With the constructor's distance of 1, a move of 0.9 from the press point is still a tap, and a
  // move of 1 starts the drag.
  if ((pointer - in.dragStartPos).Length() < in.dragStartDistance) return;
  // Checked again because PressTile records the pressed tile even when the press was refused. The
  // item comes from that tile, not from the one now under the pointer.
  MergeItem* item = RemovableItem(*tile);
  if (!item || !CanDrag(*item, *tile)) return;

  // The item keeps its parent tile: that is where it returns when the drop fails.
  tile->EmptyTile();
  in.heldItem = item;
  if (GameObject* holder = in.heldItemHolder.Get()) item->transform().SetParent(&holder->transform(), true);
  in.itemHeldEvent.Raise();
  in.isDragging = true;
  in.itemDraggedEvent.Raise();
  MarkSelection(false);
  item->SetPosition(At(pointer));
}

void DragPhase::MouseButtonUp() {
  MergeInputTutorial& in = *input;
  MergeItem* held = in.heldItem.Get();
  // Nothing is held unless a drag began, so a plain tap ends here.
  if (MergeInput::IsNull(held)) return;
  Tile* tile = in.RaycastToTile();
  MergeItem* target = tile ? tile->GetItemInTile() : nullptr;
  // The order matters: MergeItems acts on the board, so it runs only once the tile has passed
  // IsTarget. A drop off the board, on a wrong tile or with a failed merge goes to the else
  // branch, and the phase keeps running for another try.
  if (tile && IsTarget(*tile, *held) && in.MergeItems(held, target)) {
    SelectMerged(target);
    MarkSelection(true);
    in.mergeCompletedEvent.Raise();
    // The next phase is already running when the lines below clear the held item and raise
    // itemDroppedEvent; they go through the input, which outlives the switch.
    Advance();
  } else {
    held->ReturnToParentTile();
    MarkSelection(true);
  }
  in.heldItem.Reset();
  in.itemDroppedEvent.Raise();
}

// The chain --------------------------------------------------------------------------

void Phase0::Start() {
  SetShown(input->phase0Obj, true);
  Listen(input->itemStackButton.Get(), &CustomButton::onPointerUpEvent,
         std::function<void()>([this] { StackReleasedHandler(); }));
}

void Phase0::StackReleasedHandler() {
  // The ended phase lives on until the following switch, so a handler left in place would let a
  // second release on the stack start Phase1 again.
  StopListening();
  input->SetPhase(std::make_unique<Phase1>(input));
}

void Phase0::End() {
  SetShown(input->phase0Obj, false);
  Report("reward_taken", "RewardTaken");
}

void Phase1::Start() { SetShown(input->phase1Obj, true); }

void Phase1::Advance() { input->SetPhase(std::make_unique<Phase1_0>(input)); }

void Phase1::End() {
  SetShown(input->phase1Obj, false);
  Report("first_generated", "FirstGenerated");
}

void Phase1_0::Start() {
  SetShown(input->phase1_0Obj, true);
  // The panel stays up through the next phase, which needs its recycle button; Phase1_1 hides it
  // when it ends.
  SetShown(input->infoPanel, true);
}

void Phase1_0::MouseButtonDown() {
  MergeInputTutorial& in = *input;
  Tile* tile = PressTile(in);
  if (!tile) return;
  MergeItem* item = RemovableItem(*tile);
  if (!item) return;
  MarkSelection(false);
  in.selectedItem = item;
  // For any other item the selection has changed by now, but no event is raised, so listeners hear
  // only of the saber.
  if (item->GetItemName() != TutorialItems::kSaber) return;
  item->Select(true);
  in.selectedItemEvent.Raise(item);
  in.itemHeldEvent.Raise();
  in.SetPhase(std::make_unique<Phase1_1>(input));
}

void Phase1_0::End() { SetShown(input->phase1_0Obj, false); }

void Phase1_1::Start() {
  SetShown(input->phase1_1Obj, true);
  Listen(input->recycleButton.Get(), &CustomButton::onPointerUpEvent,
         std::function<void()>([this] { RecycleReleasedHandler(); }));
}

void Phase1_1::RecycleReleasedHandler() {
  // The input is copied to a local first, so raising the event after the switch needs nothing from
  // this ended phase.
  MergeInputTutorial* in = input;
  in->SetPhase(std::make_unique<Phase1_2>(in));
  // The recycled item is gone: the info panel goes back to its hint.
  in->selectedItemEvent.Raise(nullptr);
}

void Phase1_1::End() {
  // Without this the parked phase would still answer a later release of the recycle button and
  // start Phase1_2 again.
  StopListening();
  Report("recycled", "Recycled");
  SetShown(input->phase1_1Obj, false);
  SetShown(input->infoPanel, false);
}

void Phase1_2::Start() { SetShown(input->phase1_2Obj, true); }

void Phase1_2::Advance() { input->SetPhase(std::make_unique<Phase2>(input)); }

void Phase1_2::End() {
  Report("second_generated", "SecondGenerated");
  SetShown(input->phase1_2Obj, false);
}

void Phase2::Start() { SetShown(input->phase2Obj, true); }

bool Phase2::CanDrag(const MergeItem& item, const Tile& tile) const {
  // The tile is the one the press began on, so crystals in other columns cannot be picked up.
  return item.GetItemName() == TutorialItems::kCrystal && tile.colInd == TutorialItems::kMergeColumn;
}

bool Phase2::IsTarget(const Tile& tile, const MergeItem& held) const {
  // Whether the two items match is not tested here: MergeItems settles that, and when it returns
  // false the held item goes back to its tile.
  return !tile.IsRemoveOnly() && &tile != held.GetParentTile() && tile.IsTileFilled() && tile.IsItemRemovable();
}

// Sets the reference only; DragPhase puts the mark on right afterwards.
void Phase2::SelectMerged(MergeItem* merged) { input->selectedItem = merged; }

void Phase2::Advance() { input->SetPhase(std::make_unique<Phase3>(input)); }

void Phase2::End() {
  Report("merged", "Merged");
  SetShown(input->phase2Obj, false);
}

void Phase3::Start() { SetShown(input->phase3Obj, true); }

bool Phase3::CanDrag(const MergeItem& item, const Tile& /*tile*/) const {
  // Here the level decides, not the column: the crystal may be lifted from any tile it can be
  // removed from.
  return item.GetItemName() == TutorialItems::kCrystal && item.GetItemLevel() == TutorialItems::kUnlockLevel;
}

// Only a half-locked tile: the merge there opens it. Its availability plays no part.
bool Phase3::IsTarget(const Tile& tile, const MergeItem& held) const {
  return !tile.IsRemoveOnly() && &tile != held.GetParentTile() && tile.IsTileFilled() && !tile.IsTileLocked() &&
         tile.IsTileHalfLocked();
}

void Phase3::SelectMerged(MergeItem* merged) { input->SelectItem(merged); }

void Phase3::Advance() { input->SetPhase(std::make_unique<Phase4>(input)); }

void Phase3::End() {
  Report("unlocked", "Unlocked");
  SetShown(input->phase3Obj, false);
}

void Phase4::Start() {
  SetShown(input->phase4Obj, true);
  MergeInputTutorial* in = input;
  // The handler captures the input, not the phase. A missing task system stays null through the
  // cast, and Listen then subscribes nothing.
  Listen(static_cast<MergeTaskSystem*>(in->taskSystemTutorial.Get()), &MergeTaskSystem::taskCompletedEvent,
         std::function<void(const ActiveTask&)>(
             [in](const ActiveTask&) { in->SetPhase(std::make_unique<Phase5>(in)); }));
}

void Phase4::End() {
  StopListening();
  Report("task_complete", "TaskComplete");
  SetShown(input->phase4Obj, false);
  if (EnergyManager* energy = EnergyManager::Instance()) energy->ResetEnergy();
}

void Phase5::Start() {
  SetShown(input->phase5Obj, true);
  SetShown(input->homeButtonObj, true);
  // Stored at once: leaving the scene any other way from here on skips the tutorial next time.
  input->engine().settings().SetInt(MergeSystem::kMergeTutorialKey, 1);
  GameObject* home = input->homeButtonObj.Get();
  // This button acts on the press, while the stack and recycle buttons act on the release. Without
  // a home object there is nothing to subscribe to.
  Listen(home ? home->GetComponent<CustomButton>() : nullptr, &CustomButton::onPointerDownEvent,
         std::function<void()>([this] { HomeButtonHandler(); }));
}

void Phase5::HomeButtonHandler() {
  // Reported here rather than in End, because no phase follows and this handler leaves by loading
  // a scene, not through SetPhase.
  Report("home_button", "HomeButton");
  input->engine().scenes().Load(kMainSceneIndex);
}

void Phase5::End() { SetShown(input->phase5Obj, false); }
