#include "app/scenes/merge_screen_style.h"

#include <algorithm>

MergeScreenStyle::BoardPlacement MergeScreenStyle::PlaceBoard(int rows, int cols) {
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  const float width = kCanvasWidth - 2 * (kMargin + kBoardFramePadding);
  const float height = kBoardAreaBottom - kBoardAreaTop - 2 * kBoardFramePadding;
  BoardPlacement placed;
  placed.cell = std::min({kMaxCellSize, width / cols, height / rows});
  placed.size = {placed.cell * cols, placed.cell * rows};
  placed.topLeft = {(kCanvasWidth - placed.size.x) / 2,
                    kBoardAreaTop + kBoardFramePadding + (height - placed.size.y) / 2};
  return placed;
}
