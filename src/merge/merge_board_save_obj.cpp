/*
 * Flattens the tile grid row by row into lock records, skipping empty cells.
 */
#include "merge/merge_board_save_obj.h"

MergeBoardSaveObj::MergeBoardSaveObj(const TileGrid& tiles) {
  for (const auto& row : tiles)
    for (const Ref<Tile>& tile : row)
      if (const Tile* t = tile.Get()) tileUnits.push_back(t->GetSaveUnit());
}
