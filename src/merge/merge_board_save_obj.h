#pragma once
// MergeBoardSaveObj: the whole of Board.data. The tiles' lock states one per cell,
// row-major; the records of the items on tiles, in row-major order of their tiles; the
// records of the stack items, top first.

#include <vector>

#include "merge/merge_item_save_obj.h"
#include "merge/tile.h"
#include "platform/core/object.h"
#include "platform/io/save_obj.h"

/// Cell to tile, rowSize rows of colSize cells; a cell without a tile holds an empty Ref.
using TileGrid = std::vector<std::vector<Ref<Tile>>>;

class MergeBoardSaveObj : public SaveRecord<MergeBoardSaveObj> {
 public:
  std::vector<TileSaveUnit> tileUnits;
  std::vector<MergeItemSaveObj> itemSaveObjs;
  std::vector<MergeItemSaveObj> stackItemSaveObjs;

  /// An empty record, to be read into.
  MergeBoardSaveObj() = default;
  /// One unit per cell of `tiles`, row-major; cells without a tile are left out.
  explicit MergeBoardSaveObj(const TileGrid& tiles);

  template <class V>
  void Fields(V& v) {
    v("tileUnits", tileUnits);
    v("itemSaveObjs", itemSaveObjs);
    v("stackItemSaveObjs", stackItemSaveObjs);
  }
};
