/*
 * Marks the tiles that would accept the dragged item and clears the marks again. A drag event runs
 * LightTargets; a drop or disabling the component runs PutOut, which relies on `lit_` to know what
 * to clear.
 */
#include "merge/merge_target_light.h"

void MergeTargetLight::Awake() {
  if (MergeInput* source = input.Get()) {
    source->itemDraggedEvent.Add(this, &MergeTargetLight::LightTargets);
    source->itemDroppedEvent.Add(this, &MergeTargetLight::PutOut);
  }
}

void MergeTargetLight::OnDisable() { PutOut(); }

void MergeTargetLight::LightTargets() {
  // Clearing first keeps marks from an earlier drag from lingering, even when the null checks
  // below return.
  PutOut();
  MergeInput* source = input.Get();
  MergeBoard* tiles = board.Get();
  if (!source || !tiles) return;
  const MergeItem* held = source->heldItem.Get();
  for (int row = 0; row < tiles->GetRowSize(); ++row)
    for (int col = 0; col < tiles->GetColSize(); ++col) {
      Tile* tile = tiles->GetTileAt(row, col);
      if (!tile || !source->WouldMergeOnto(held, *tile)) continue;
      tile->ShowMergeMark(true);
      lit_.emplace_back(tile);
    }
}

void MergeTargetLight::PutOut() {
  for (const Ref<Tile>& tile : lit_)
    if (Tile* shown = tile.Get()) shown->ShowMergeMark(false);
  lit_.clear();
}
