#pragma once
// Reading board.json and Board.data in tests of whole runs: cells, cell lists, script targets.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/io/save_obj.h"

struct Cell {
  int row = 0, col = 0;
  friend auto operator<=>(const Cell&, const Cell&) = default;
};

/// The file as JSON; a discarded value when it is missing or not JSON.
inline Json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return Json::parse(in, nullptr, false);
}

/// A list of {"row", "col"} objects as a set of cells.
inline std::set<Cell> Cells(const Json& list) {
  std::set<Cell> cells;
  for (const Json& c : list) cells.insert({c.value("row", -1), c.value("col", -1)});
  return cells;
}

/// The script target of a cell's tile, "@Tile_<row>_<col>".
inline std::string TileTarget(Cell cell) {
  return "@Tile_" + std::to_string(cell.row) + "_" + std::to_string(cell.col);
}
