#pragma once
// Tile: one cell of the merge board. A tile is locked, half-locked or unlocked and holds
// at most one item; it is open when it is available and neither locked nor half-locked.
// An item on a locked tile cannot be touched, one on a half-locked tile can only be
// merged into. The board unlocks a half-locked tile when a merge completes on it.

#include "merge/merge_item.h"
#include "platform/ui/color.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/io/save_obj.h"

class Image;

/// The saved lock state of one cell.
class TileSaveUnit : public SaveRecord<TileSaveUnit> {
 public:
  int row = 0;
  int col = 0;
  bool isTileLocked = false;
  bool isTileHalfLocked = false;

  template <class V>
  void Fields(V& v) {
    v("row", row);
    v("col", col);
    v("isTileLocked", isTileLocked);
    v("isTileHalfLocked", isTileHalfLocked);
  }
};

class Tile : public Component {
 public:
  /// Raised with this tile when a merge completes on it.
  Event<Tile*> MergeCompletedOnTileEvent;

  // Editor wiring.
  /// The cell: row is the first grid dimension, column the second.
  int rowInd = 0;
  int colInd = 0;
  /// Normal and highlighted look; exactly one of their objects is shown.
  Ref<Image> backgroundImage;
  Ref<Image> highlightedImage;
  /// Items resting on the tile are parented under it.
  Ref<GameObject> itemHolder;
  /// Overlays of the half-locked and locked states.
  Ref<GameObject> halfLocked;
  Ref<GameObject> fullLocked;
  /// Optional; the light over the tile where a held item would merge, or that a hint shows.
  Ref<Image> mergeMark;

  /// True when `item` is null, destroyed or about to be destroyed at the end of the frame.
  static bool IsNull(const MergeItem* item);

  int GetRow() const { return rowInd; }
  int GetCol() const { return colInd; }
  void GetRowAndCol(int& row, int& col) const {
    row = rowInd;
    col = colInd;
  }

  /// Shows the highlighted image instead of the background, or the reverse.
  void HighlightTile(bool highlight);
  /// Shows or hides mergeMark.
  void ShowMergeMark(bool shown);
  /// Raises MergeCompletedOnTileEvent with this tile if anyone listens.
  void MergeCompleted();

  /// Puts `item` on the tile at once, under itemHolder.
  void ImmediatelyPlaceItem(MergeItem* item);
  /// Makes `item` the tile's item and moves it here, animated; it is parented under
  /// itemHolder when it arrives.
  void PlaceItem(MergeItem* item);
  /// Detaches the tile's item (to the top level, keeping its position); the item's own
  /// parent tile is left as it is.
  void EmptyTile();
  /// The tile's item, or null when it is absent.
  MergeItem* GetItemInTile() const;
  /// The tile's item, taken off the tile.
  MergeItem* GetItemInTileOut();

  void SetTileLocked(bool locked) { isTileLocked_ = locked; }
  void SetTileAvailability(bool available) { isTileAvailable_ = available; }
  void SetRemoveOnly(bool removeOnly) { isRemoveOnly_ = removeOnly; }
  /// The tile is open: available, not locked, not half-locked.
  bool IsItemRemovable() const { return isTileAvailable_ && !isTileLocked_ && !isTileHalfLocked_; }
  bool IsRemoveOnly() const { return isRemoveOnly_; }
  bool IsTileHalfLocked() const { return isTileHalfLocked_; }
  bool IsTileAvailable() const { return isTileAvailable_; }
  bool IsTileLocked() const { return isTileLocked_; }
  /// An item is present and not destroyed.
  bool IsTileFilled() const { return !IsNull(itemInTile_.Get()); }
  void SetBackgroundColor(Color color);

  /// Shows the locked overlay and sets the locked flag; nothing else.
  void SetFullLocked();
  void SetHalfLocked();
  /// Clears both lock flags and overlays, and makes the tile available.
  void SetUnlocked();
  void Unlock() { SetUnlocked(); }
  /// A locked tile that is not half-locked becomes half-locked.
  void HalfUnlock();

  TileSaveUnit GetSaveUnit() const;
  /// Locked, else half-locked, else unlocked, as the unit says.
  void LoadUnit(const TileSaveUnit& unit);

  /// Where items on this tile rest (world position).
  Vec3 GetPosition() const;

 private:
  Transform& Holder() const;

  Ref<MergeItem> itemInTile_;
  /// False only while the tile's item is being activated.
  bool isTileAvailable_ = true;
  bool isTileHalfLocked_ = false;
  /// Items may not be dropped onto this tile.
  bool isRemoveOnly_ = false;
  bool isTileLocked_ = false;
};
