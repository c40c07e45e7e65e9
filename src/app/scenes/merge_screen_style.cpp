/*
 * Works out the cell size of a board and where its grid sits from the row and column counts.
 */
#include "app/scenes/merge_screen_style.h"

#include <algorithm>

MergeScreenStyle::BoardPlacement MergeScreenStyle::PlaceBoard(int rows, int cols) {
  // Counts below 1 become 1, so the divisions by cols and rows never meet a zero.
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  const float width = ReferenceCanvas::kWidth - 2 * (kMargin + Board::kFramePadding);
  const float height = Board::kAreaBottom - Board::kAreaTop - 2 * Board::kFramePadding;
  BoardPlacement placed;
  placed.cell = std::min({Board::kMaxCellSize, width / cols, height / rows});
  placed.size = {placed.cell * cols, placed.cell * rows};
  placed.topLeft = {(ReferenceCanvas::kWidth - placed.size.x) / 2,
                    Board::kAreaTop + Board::kFramePadding + (height - placed.size.y) / 2};
  return placed;
}
