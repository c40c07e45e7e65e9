/*
 * Turns each frame's pointer state into press, hold and release steps that select, drag, drop,
 * merge, swap or activate items on tiles. A press records the tile and the selection, a hold past
 * the drag distance moves the item from its tile into heldItem, and a release settles it through
 * Drop, or through Tap when nothing is held. A dragged item keeps its parent tile as the way back
 * for a refused drop. Selection changes are compared after the pointer has been handled, so
 * listeners hear of them in the same frame.
 */
#include "merge/merge_input.h"

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/feedback_player.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "widgets/audio_manager.h"

namespace {

Vec3 At(Vec2 point) { return {point.x, point.y, 0}; }

}  // namespace

void MergeInput::Awake() {
  // Starting with both equal keeps a selection that is already set from being reported as a change
  // on the first Update.
  prevSelectedItem = selectedItem;
  isPrevNull = true;
}

void MergeInput::Start() { selectedItemEvent.Raise(nullptr); }

void MergeInput::Update() {
  if (isEnabled) HandlePointer();
  // Runs even with pointer handling off, so a selected item that is destroyed meanwhile is still
  // reported.
  TrackSelection();
}

void MergeInput::OnApplicationQuit() {
  MergeItem* held = heldItem.Get();
  if (IsNull(held)) return;
  // Placed at once, not through PlaceItem, and only while the origin is still empty.
  if (Tile* origin = held->GetParentTile(); origin && !origin->IsTileFilled()) origin->ImmediatelyPlaceItem(held);
  held->Land();
  heldItem.Reset();
  isDragging = false;
  MarkSelected(true);
}

void MergeInput::HandlePointer() {
  const Input& input = engine().input();
  if (input.PointerDown()) {
    // A press and a release can land in the same frame. Both are handled, in the order
    // they came (still held: the release came first), so a drop is never skipped and its
    // item never stays in the holder.
    const bool releasedFirst = input.PointerUp() && input.PointerHeld();
    const bool releasedAfter = input.PointerUp() && !input.PointerHeld();
    if (releasedFirst) MouseButtonUp();
    MouseButtonDown();
    if (releasedAfter) MouseButtonUp();
  } else if (input.PointerHeld()) {
    MouseButtonHold();
  } else if (input.PointerUp()) {
    MouseButtonUp();
  }
}

void MergeInput::TrackSelection() {
  MergeItem* selected = selectedItem.Get();
  if (IsNull(selected)) {
    if (!isPrevNull) {
      Log::Info("Prev Selected Not Null");
      selectedItemEvent.Raise(nullptr);
    }
    selectedItem.Reset();
  } else if (selected != prevSelectedItem.Get()) {
    selectedItemEvent.Raise(selected);
  }
  prevSelectedItem = selectedItem;
  // Kept apart from prevSelectedItem because a destroyed item also reads as null there: the flag
  // alone tells "nothing was selected" from "the selected item vanished".
  isPrevNull = IsNull(selectedItem.Get());
}

void MergeInput::MouseButtonDown() {
  isDragging = false;
  clickedOnSelected = false;
  dragStartPos = PointerPosition();

  Tile* tile = RaycastToTile();
  if (!tile) {
    selectedTile.Reset();
    return;
  }
  selectedTile = tile;
  MergeItem* item = tile->GetItemInTile();
  MergeItem* selected = IsNull(selectedItem.Get()) ? nullptr : selectedItem.Get();
  // Compared before the selection changes below, so the first tap on an item only selects it and
  // the second activates it. An empty tile with no selection also matches, but Tap stops on the
  // null selection.
  if (item == selected) clickedOnSelected = true;
  // Items on locked and half-locked tiles cannot be picked; the selection stays.
  if (!item || !tile->IsItemRemovable()) return;

  // MarkSelected acts on whatever selectedItem holds, so the old item must be cleared before the
  // field is replaced.
  MarkSelected(false);
  selectedItem = item;
  MarkSelected(true);
  itemHeldEvent.Raise();
}

void MergeInput::MouseButtonHold() {
  Tile* tile = selectedTile.Get();
  if (IsNull(selectedItem.Get()) || !tile) return;

  if (isDragging) {
    FollowPointer();
    return;
  }

  const Vec2 pointer = PointerPosition();
  // With the default distance of 1, a move from (100, 100) to (100.5, 100) is still a tap;
  // reaching (101, 100) starts the drag.
  if ((pointer - dragStartPos).Length() < dragStartDistance) return;
  // Read from the pressed tile, as selectedItem may be an older item elsewhere when the press hit
  // an empty or locked tile; that one must not be dragged.
  MergeItem* item = tile->GetItemInTile();
  if (!item || !tile->IsItemRemovable()) return;

  // The item keeps its parent tile: that is where it returns when the drop fails.
  tile->EmptyTile();
  heldItem = item;
  if (GameObject* holder = heldItemHolder.Get()) item->transform().SetParent(&holder->transform(), true);
  item->PickedUp();
  item->Lift(heldItemScale);
  itemHeldEvent.Raise();
  isDragging = true;
  itemDraggedEvent.Raise();
  // Only the mark goes while dragging; selectedItem stays set, and Drop marks it again.
  MarkSelected(false);
  item->SetPosition(At(pointer + heldItemLift));
}

void MergeInput::MouseButtonUp() {
  Tile* tile = RaycastToTile();
  MergeItem* held = heldItem.Get();
  if (IsNull(held)) {
    heldItem.Reset();
    if (tile && tile == selectedTile.Get() && !isDragging && (tile->IsTileLocked() || tile->IsTileHalfLocked()))
      lockedTileTappedEvent.Raise(tile);
    Tap(tile);
    return;
  }
  held->Land();
  Drop(held, tile);
  heldItem.Reset();
  // Raised after heldItem is cleared, so listeners find no item held.
  itemDroppedEvent.Raise();
}

void MergeInput::Drop(MergeItem* held, Tile* tile) {
  MergeItem* target = tile ? tile->GetItemInTile() : nullptr;
  bool goBack = false;

  // The origin was emptied at pickup, so without its own test a drop back there would count as a
  // move and ask for a save.
  if (!tile || tile->IsRemoveOnly() || tile == held->GetParentTile()) {
    goBack = true;
  } else if (!target) {
    if (tile->IsItemRemovable()) {
      tile->PlaceItem(held);
      MarkSelected(true);
      saveNeededEvent.Raise();
    } else {
      goBack = true;
    }
  } else if (!tile->IsItemRemovable()) {
    // A half-locked tile only takes a merge, which opens it.
    if (tile->IsTileHalfLocked() && !tile->IsTileLocked() && MergeItems(held, target)) {
      // The merge destroyed the held item, which was the selection, so the surviving item takes
      // over before it is marked.
      SelectItem(target);
      MarkSelected(true);
      mergeCompletedEvent.Raise();
      saveNeededEvent.Raise();
    } else {
      goBack = true;
    }
  } else if (MergeItems(held, target)) {
    // The coordinator saves the board on mergeCompletedEvent.
    selectedItem = target;
    MarkSelected(true);
    mergeCompletedEvent.Raise();
  } else {
    // Reached when the two cannot merge, for example level 2 dropped on level 3 of one chain, or
    // two items at the chain's top.
    SwitchItems(held, target);
    MarkSelected(true);
    saveNeededEvent.Raise();
  }

  if (goBack) {
    held->ReturnToParentTile();
    MarkSelected(true);
  }
}

void MergeInput::Tap(Tile* tile) {
  MergeItem* selected = selectedItem.Get();
  if (!tile || IsNull(selected) || tile != selected->GetParentTile() || !clickedOnSelected || isDragging) return;

  ActivateOnTile(selected, tile);
  selected->Select(true);
  saveNeededEvent.Raise();
}

void MergeInput::ActivateOnTile(MergeItem* item, Tile* tile) {
  tile->SetTileAvailability(false);
  try {
    item->ActivateItem();
  } catch (...) {
    // A failing behaviour must not break the tap: the tile is made available again below.
  }
  tile->SetTileAvailability(true);
}

bool MergeInput::CanMerge(const MergeItem* item1, const MergeItem* item2) const {
  if (IsNull(item1) || IsNull(item2) || item1 == item2 || !mergeDatabase) return false;
  const MergeItemBase* dropped = item1->GetItemBase().get();
  const MergeItemBase* resting = item2->GetItemBase().get();
  if (!dropped || !resting) return false;
  // The category plays no part: chain and level decide.
  if (dropped->mergeItemName != resting->mergeItemName || dropped->level != resting->level) return false;
  // In a chain that ends at level 5, two level 5 items ask for level 6, which is not available, so
  // they do not merge.
  const MergeItemUnit* chain = mergeDatabase->GetItemDatabase().GetUnit(dropped->mergeItemName);
  return chain && chain->IsLevelAvailable(dropped->level + 1);
}

// Repeats the tile tests of Drop without changing anything; a change to the rules there must be
// made here too.
bool MergeInput::WouldMergeOnto(const MergeItem* held, const Tile& tile) const {
  if (IsNull(held) || tile.IsRemoveOnly() || &tile == held->GetParentTile()) return false;
  const bool takesMerge = tile.IsItemRemovable() || (tile.IsTileHalfLocked() && !tile.IsTileLocked());
  return takesMerge && CanMerge(held, tile.GetItemInTile());
}

bool MergeInput::MergeItems(MergeItem* item1, MergeItem* item2) {
  if (!CanMerge(item1, item2)) return false;
  // Read before item1 is destroyed, and used for the sound as well: two level 3 items make a level
  // 4 one but play "MergeLv3". CanMerge has already proved that the chain and its next level
  // exist.
  const int level = item1->GetItemLevel();
  std::shared_ptr<const MergeItemBase> next =
      mergeDatabase->GetItemDatabase().GetUnit(item1->GetItemName())->GetItemBase(level + 1);

  // An origin that holds another item by now is left alone, or that item would be taken off.
  if (Tile* origin = item1->GetParentTile(); origin && (!origin->IsTileFilled() || origin->GetItemInTile() == item1))
    origin->EmptyTile();
  Destroy(&item1->gameObject());

  item2->SetItemBase(std::move(next));
  item2->PlayBounce();
  if (FeedbackPlayer* feedback = mergeFeedback.Get()) feedback->Play();
  // Told only after item2 has its new level, so whatever reacts to the merge sees the finished
  // item.
  if (Tile* tile = item2->GetParentTile()) tile->MergeCompleted();
  if (AudioManager* audio = AudioManager::instance()) audio->Play("MergeLv" + std::to_string(level));
  return true;
}

void MergeInput::SwitchItems(MergeItem* item1, MergeItem* item2) {
  if (IsNull(item1) || IsNull(item2) || item1 == item2) return;
  Tile* origin = item1->GetParentTile();
  Tile* target = item2->GetParentTile();
  if (!origin || !target) return;

  // Both tiles are emptied before either is filled, so neither PlaceItem meets a tile still
  // holding the other item.
  origin->EmptyTile();
  target->EmptyTile();
  GameObject* holder = heldItemHolder.Get();
  for (MergeItem* item : {item1, item2}) {
    if (holder) item->transform().SetParent(&holder->transform(), true);
    item->Land();
  }
  item2->SetPosition(target->GetPosition());
  // item2 slides to the origin, item1 from the pointer to the target.
  origin->PlaceItem(item2);
  target->PlaceItem(item1);
}

Tile* MergeInput::RaycastToTile() const {
  const std::vector<RaycastHit> hits = GraphicRaycaster::Raycast(scene(), PointerPosition(), tileLayerMask);
  // Only the first hit counts: another object on the tile layers lying over a tile hides it.
  if (hits.empty()) return nullptr;
  Tile* tile = hits.front().gameObject->GetComponent<Tile>();
  if (!tile) Log::Warning("Tile Component Does Not Exist");
  return tile;
}

void MergeInput::SelectItem(MergeItem* item) {
  selectedItem = item;
  if (selectedItemEvent.HasSubscribers()) selectedItemEvent.Raise(item);
}

Vec2 MergeInput::PointerPosition() const { return engine().input().PointerPosition(); }

void MergeInput::FollowPointer() {
  MergeItem* held = heldItem.Get();
  if (!IsNull(held))
    held->SetPosition(
        Vec3::Slerp(held->GetPosition(), At(PointerPosition() + heldItemLift), heldItemMovementLerpFactor));
}

void MergeInput::MarkSelected(bool selected) {
  if (MergeItem* item = selectedItem.Get(); !IsNull(item)) item->Select(selected);
}
