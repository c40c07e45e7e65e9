#pragma once
// MergeInput: the player's pointer on the merge board. A press on an item on an open tile
// selects it; a second tap on the selected item activates it (a generator produces, a
// chest gives, a consumable is used); dragging picks the item up and drops it on another
// tile, where it moves, swaps places or merges. Two items of one chain and level merge into
// the chain's next level. A drop that cannot be placed, merged or swapped sends the item
// back to its origin tile, so a drag never loses an item; so does quitting mid-drag.
//
// The board is a screen-space interface: pointer positions (reference units) are used as
// the held item's position directly. Tiles are found by an interface raycast restricted to
// `tileLayerMask`.
//
// The merge tutorial derives from this class: it replaces Awake and Start, and the three
// pointer steps with its own step-by-step handling, and calls the public operations and
// fields below.

#include <cstdint>
#include <memory>

#include "catalogue/merge_database.h"
#include "merge/merge_item.h"
#include "merge/tile.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class FeedbackPlayer;
class GameObject;

class MergeInput : public Component {
 public:
  /// The selection changed: the new item, or null when it was cleared or vanished.
  Event<MergeItem*> selectedItemEvent;
  /// After every merge made by a drop.
  Event<> mergeCompletedEvent;
  /// After a press selected an item, and again when a drag starts.
  Event<> itemHeldEvent;
  /// When a drag starts.
  Event<> itemDraggedEvent;
  /// After every release that ended a drag, last of all.
  Event<> itemDroppedEvent;
  /// After a drop that moved or swapped items, a merge onto a half-locked tile, an activation.
  Event<> saveNeededEvent;
  /// A tap (press and release on one tile, no drag) on a locked or half-locked tile; the
  /// selection stays as it was.
  Event<Tile*> lockedTileTappedEvent;

  // Editor wiring.
  /// Layers whose objects count as tiles for the pointer.
  uint32_t tileLayerMask = GraphicRaycaster::kAllLayers;
  std::shared_ptr<const MergeDatabase> mergeDatabase;
  /// Parent of the held item while it is dragged; drawn above the board.
  Ref<GameObject> heldItemHolder;
  /// Pointer handling on or off.
  bool isEnabled = true;

  /// The item being dragged.
  Ref<MergeItem> heldItem;
  Ref<MergeItem> selectedItem;
  /// The selection as of the previous frame.
  Ref<MergeItem> prevSelectedItem;
  /// The tile pressed last.
  Ref<Tile> selectedTile;
  /// Whether the previous frame had no selection.
  bool isPrevNull = true;
  /// Share of the way to the pointer the held item covers each frame.
  float heldItemMovementLerpFactor = 0.5f;
  /// A held item is drawn this much larger, lifted off the board under the finger.
  float heldItemScale = 1.2f;
  /// Where the held item is drawn from the finger (reference units), so the finger does
  /// not cover it; drops still go to the tile under the finger.
  Vec2 heldItemLift;
  /// Pointer travel, in reference units, that starts a drag.
  float dragStartDistance = 1.0f;
  /// Played on every merge.
  Ref<FeedbackPlayer> mergeFeedback;
  /// Pointer position at the last press.
  Vec2 dragStartPos;
  /// A drag has started since the last press.
  bool isDragging = false;
  /// The last press hit the tile of the already selected item.
  bool clickedOnSelected = false;

  /// Press: selects the item of an open tile under the pointer.
  virtual void MouseButtonDown();
  /// Hold: starts a drag of the selected item once the pointer has travelled far enough,
  /// then lets the held item follow the pointer.
  virtual void MouseButtonHold();
  /// Release: resolves a drop (move, merge, swap or back to the origin), or activates the
  /// selected item on a second tap of it.
  virtual void MouseButtonUp();

  /// Merges the dropped `item1` into `item2` when both are one chain and level below the
  /// chain's top; `item1` is destroyed and `item2` becomes the next level on its tile.
  bool MergeItems(MergeItem* item1, MergeItem* item2);
  /// Whether two items would merge: one chain and level, below the chain's top.
  bool CanMerge(const MergeItem* item1, const MergeItem* item2) const;
  /// Whether dropping `held` onto `tile` would merge it into the tile's item: an open tile,
  /// or a half-locked one (which the merge opens), never its origin or a remove-only tile.
  bool WouldMergeOnto(const MergeItem* held, const Tile& tile) const;
  /// Activates `item` on its `tile`, which is unavailable meanwhile, so nothing the item
  /// produces lands on it.
  static void ActivateOnTile(MergeItem* item, Tile* tile);
  /// Swaps the dropped `item1` (onto its origin's place) and `item2`, both animated.
  void SwitchItems(MergeItem* item1, MergeItem* item2);
  /// The tile under the pointer, or null (warning "Tile Component Does Not Exist" when the
  /// topmost tile-layer object is not a tile).
  Tile* RaycastToTile() const;
  /// Selects `item` and raises selectedItemEvent with it.
  void SelectItem(MergeItem* item);
  MergeItem* GetSelectedItem() const { return selectedItem.Get(); }
  /// Turns pointer handling on or off; the component itself stays enabled.
  void SetEnabled(bool enabled) { isEnabled = enabled; }
  bool IsAnyItemHeld() const { return !IsNull(heldItem.Get()); }
  bool IsAnyItemSelected() const { return !IsNull(selectedItem.Get()); }
  /// True for null, destroyed or about to be destroyed.
  static bool IsNull(const MergeItem* item) { return Tile::IsNull(item); }

  /// Where the pointer is now, in reference units.
  Vec2 PointerPosition() const;
  /// Moves the held item towards the pointer (and its lift) by heldItemMovementLerpFactor,
  /// as a spherical interpolation of the two positions taken as vectors.
  void FollowPointer();

  void Awake() override;
  void Start() override;
  void Update() override;
  /// An item still held goes back onto its origin tile at once.
  void OnApplicationQuit() override;

 protected:
  /// Hands one frame's pointer state to MouseButtonDown, MouseButtonHold and MouseButtonUp.
  void HandlePointer();

 private:
  /// Compares the selection with the previous frame's and reports a change.
  void TrackSelection();
  /// The drop of a held item onto `tile` (null: outside the board).
  void Drop(MergeItem* held, Tile* tile);
  /// A release without an item held: activates the selected item on its second tap.
  void Tap(Tile* tile);
  /// Sets the selected item's flag and frame, when there is one.
  void MarkSelected(bool selected);
};
