/*
 * Keeps one cell's link to its item, its lock flags and the objects that show them. Both placing
 * methods detach the previous item and record the new one, then parent it either at once or when
 * its movement ends. SetFullLocked, SetHalfLocked and SetUnlocked change flags together with
 * overlays; LoadUnit chooses among them, and GetSaveUnit reads the flags back.
 */
#include "merge/tile.h"

#include "platform/ui/image.h"
#include "platform/core/log.h"

namespace {

void ShowObject(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.Get()) go->SetActive(shown);
}

void RestOn(MergeItem& item, Transform& holder) {
  item.transform().SetParent(&holder, true);
  // Set after the parent change, so the item ends at scale 1 relative to the holder whatever
  // reparenting did to its scale.
  item.transform().localScale = {1, 1, 1};
}

}  // namespace

bool Tile::IsNull(const MergeItem* item) {
  return !item || item->IsDestroyRequested() || item->gameObject().IsDestroyRequested();
}

void Tile::HighlightTile(bool highlight) {
  Image* background = backgroundImage.Get();
  Image* highlighted = highlightedImage.Get();
  // Without both images neither is switched, since hiding one with no other to show would leave
  // the tile blank.
  if (!background || !highlighted) {
    Log::Warning("Background or Highlight Image is missing");
    return;
  }
  background->gameObject().SetActive(!highlight);
  highlighted->gameObject().SetActive(highlight);
}

void Tile::ShowMergeMark(bool shown) {
  if (Image* mark = mergeMark.Get()) mark->gameObject().SetActive(shown);
}

void Tile::MergeCompleted() {
  if (MergeCompletedOnTileEvent.HasSubscribers()) MergeCompletedOnTileEvent.Raise(this);
}

void Tile::ImmediatelyPlaceItem(MergeItem* item) {
  // Runs before the link is overwritten, as EmptyTile finds the old item through it. A null `item`
  // therefore just clears the tile.
  EmptyTile();
  itemInTile_ = item;
  if (!item) return;
  RestOn(*item, Holder());
  item->SetParentTile(this);
  item->SetPosition(GetPosition());
}

void Tile::PlaceItem(MergeItem* item) {
  EmptyTile();
  itemInTile_ = item;
  if (!item) return;
  Ref<Tile> tile = this;
  Ref<MergeItem> placed = item;
  // The callback holds Refs rather than raw pointers, because tile or item may be gone when the
  // movement ends. It is subscribed before MoveToTile so that even a move that ends at once is
  // caught.
  item->MovementEndEvent.Subscribe([tile, placed] {
    Tile* t = tile.Get();
    MergeItem* i = placed.Get();
    // Only while the item is still this tile's: it may have been taken off meanwhile.
    if (t && i && t->itemInTile_ == i) RestOn(*i, t->Holder());
  });
  item->SetParentTile(this);
  item->MoveToTile(*this);
}

void Tile::EmptyTile() {
  // Reads the Ref directly instead of GetItemInTile, so an item already waiting for destruction is
  // detached too.
  if (MergeItem* item = itemInTile_.Get()) item->transform().SetParent(nullptr, true);
  itemInTile_.Reset();
}

MergeItem* Tile::GetItemInTile() const {
  MergeItem* item = itemInTile_.Get();
  return IsNull(item) ? nullptr : item;
}

MergeItem* Tile::GetItemInTileOut() {
  // Fetched before EmptyTile resets the link. An item waiting for destruction is taken off as
  // well, but the caller gets null.
  MergeItem* item = GetItemInTile();
  EmptyTile();
  return item;
}

void Tile::SetBackgroundColor(Color color) {
  if (Image* background = backgroundImage.Get()) background->color = color;
}

void Tile::SetFullLocked() {
  ShowObject(fullLocked, true);
  isTileLocked_ = true;
}

void Tile::SetHalfLocked() {
  isTileLocked_ = false;
  isTileHalfLocked_ = true;
  ShowObject(fullLocked, false);
  ShowObject(halfLocked, true);
}

void Tile::SetUnlocked() {
  isTileLocked_ = false;
  isTileHalfLocked_ = false;
  isTileAvailable_ = true;
  ShowObject(fullLocked, false);
  ShowObject(halfLocked, false);
}

void Tile::HalfUnlock() {
  if (isTileLocked_ && !isTileHalfLocked_) SetHalfLocked();
}

TileSaveUnit Tile::GetSaveUnit() const {
  TileSaveUnit unit;
  unit.row = rowInd;
  unit.col = colInd;
  unit.isTileLocked = isTileLocked_;
  unit.isTileHalfLocked = isTileHalfLocked_;
  return unit;
}

// The unit's row and column are not read here; the caller must pass the unit that belongs to this
// cell.
void Tile::LoadUnit(const TileSaveUnit& unit) {
  if (unit.isTileLocked) {
    SetFullLocked();
  } else if (unit.isTileHalfLocked) {
    SetHalfLocked();
  } else {
    SetUnlocked();
  }
}

Vec3 Tile::GetPosition() const { return transform().position(); }

Transform& Tile::Holder() const {
  // A tile without a holder keeps its items on itself.
  GameObject* holder = itemHolder.Get();
  return holder ? holder->transform() : transform();
}
