/*
 * Turns a board's JSON into a BoardContent, reporting problems as it goes so that one pass can
 * list several. ReadBoard opens board.json and takes the tuning too; ReadBoardLayout takes an
 * object that its caller has already parsed. Both run BoardReader::Read, which settles the grid
 * size first because listed cells and items are checked against it. Entries that fail a check are
 * left out and the rest kept, so a board can come back incomplete, and the errors are what tells.
 */
#include "content/board_reader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {
using Json = JsonReader::Json;

// Caps the tile list at 100 * 100 = 10000 entries.
constexpr int kMaxGridSide = 100;

// Appended rather than "(" + ...: GCC 12 warns falsely (-Wrestrict) about that form.
std::string CellText(TileCoord cell) {
  return std::string("(").append(std::to_string(cell.row)).append(", ").append(std::to_string(cell.col)).append(")");
}

// Walks a board's object: the grid and its starting lists, and in board.json the tuning
// kept beside the board.
class BoardReader {
 public:
  // The reader and board are held by reference and the catalogue by pointer, so they must outlive
  // this object. A null catalogue turns off the lookup in ReadItem.
  BoardReader(JsonReader& reader, BoardContent& board, const CatalogueIndex* catalogue, std::string path)
      : reader_(reader), board_(board), catalogue_(catalogue), path_(std::move(path)) {}

  void Read(const Json& root, bool withTuning) {
    JsonReader::Fields fields = {"rowSize", "colSize", "removeOnlyCells", "unlockedTiles", "halfLockedTiles",
                                 "boardItems", "stackItems"};
    if (withTuning) fields.insert(fields.end(), {"baseStats", "energy"});
    if (!reader_.ExpectObject(root, path_, fields)) return;
    std::optional<int> rowSize =
        reader_.RequireInt(root, path_, "rowSize", NumberRange::Between(1, kMaxGridSide));
    std::optional<int> colSize =
        reader_.RequireInt(root, path_, "colSize", NumberRange::Between(1, kMaxGridSide));
    // Both sides are needed. If one is bad, no tiles are made and ReadCell skips its range checks,
    // so a wrong size is not followed by an error for each listed cell.
    gridKnown_ = rowSize && colSize;
    board_.rowSize = rowSize.value_or(0);
    board_.colSize = colSize.value_or(0);

    // Read before the tiles are made, since each tile stores whether its cell is in this list.
    std::vector<TileCoord> removeOnly = ReadCells(root, "removeOnlyCells");
    // Tiles go in row by row, so in a grid of 2 rows and 3 columns the cell (1, 2) lands at index
    // 1 * 3 + 2 = 5.
    if (gridKnown_) {
      for (int row = 0; row < board_.rowSize; ++row)
        for (int col = 0; col < board_.colSize; ++col)
          board_.tiles.push_back(
              {row, col,
               std::find(removeOnly.begin(), removeOnly.end(), TileCoord{row, col}) != removeOnly.end()});
    }
    board_.unlockedTiles = ReadCells(root, "unlockedTiles");
    board_.halfLockedTiles = ReadCells(root, "halfLockedTiles");
    ReadBoardItems(root);
    ReadStackItems(root);
    // A layout ends here, so its baseStats and energy keep their initial values.
    if (!withTuning) return;
    ReadBaseStats(root);
    ReadEnergy(root);
  }

 private:
  std::vector<TileCoord> ReadCells(const Json& root, const char* key) {
    std::vector<TileCoord> cells;
    std::map<std::pair<int, int>, std::string> seen;
    const Json* list = reader_.Array(root, path_, key, false);
    if (!list) return cells;
    std::string listPath = JsonReader::Child(path_, key);
    for (size_t i = 0; i < list->size(); ++i) {
      std::string cellPath = JsonReader::Child(listPath, i);
      if (!reader_.ExpectObject((*list)[i], cellPath, {"row", "col"})) continue;
      std::optional<TileCoord> cell = ReadCell((*list)[i], cellPath);
      if (!cell) continue;
      // Maps a cell to the path where it first stood. try_emplace leaves that path alone on a
      // repeat, so a third listing is also reported against the first.
      auto [it, added] = seen.try_emplace({cell->row, cell->col}, cellPath);
      if (!added) {
        reader_.Report(cellPath, "cell " + CellText(*cell) + " is already listed at " + it->second);
        continue;
      }
      cells.push_back(*cell);
    }
    return cells;
  }

  // The "row" and "col" members, which must lie inside the grid when its size is known.
  std::optional<TileCoord> ReadCell(const Json& json, const std::string& path) {
    std::optional<int> row = reader_.RequireInt(json, path, "row");
    std::optional<int> col = reader_.RequireInt(json, path, "col");
    // Row and column are judged separately, so a cell that is wrong in both gets two reports. With
    // 7 rows, row 6 passes and row 7 is reported.
    bool inside = true;
    if (row && gridKnown_ && (*row < 0 || *row >= board_.rowSize)) {
      reader_.Report(JsonReader::Child(path, "row"), "row " + std::to_string(*row) +
                                                         " is outside the grid (rows 0 to " +
                                                         std::to_string(board_.rowSize - 1) + ")");
      inside = false;
    }
    if (col && gridKnown_ && (*col < 0 || *col >= board_.colSize)) {
      reader_.Report(JsonReader::Child(path, "col"), "col " + std::to_string(*col) +
                                                         " is outside the grid (columns 0 to " +
                                                         std::to_string(board_.colSize - 1) + ")");
      inside = false;
    }
    if (!row || !col || !inside) return std::nullopt;
    return TileCoord{*row, *col};
  }

  void ReadBoardItems(const Json& root) {
    const Json* list = reader_.Array(root, path_, "boardItems", false);
    if (!list) return;
    std::map<std::pair<int, int>, std::string> occupied;
    for (size_t i = 0; i < list->size(); ++i) {
      std::string itemPath = JsonReader::Child(JsonReader::Child(path_, "boardItems"), i);
      const Json& json = (*list)[i];
      if (!reader_.ExpectObject(json, itemPath, {"row", "col", "chain", "level"})) continue;
      // Cell and item are both read before either is tested, so that one entry can report problems
      // in both.
      std::optional<TileCoord> cell = ReadCell(json, itemPath);
      std::optional<ItemReference> item = ReadItem(json, itemPath);
      // A faulty entry stops here, before it can claim its cell, so a later good item there is not
      // called a duplicate.
      if (!cell || !item) continue;
      // All tiles are locked while starting items are placed, so a second item on a
      // cell would find no free tile to move to and be lost.
      auto [it, added] = occupied.try_emplace({cell->row, cell->col}, itemPath);
      if (!added) {
        reader_.Report(itemPath, "cell " + CellText(*cell) + " already holds the item at " + it->second);
        continue;
      }
      board_.boardItems.push_back({cell->row, cell->col, item->chain, item->level});
    }
  }

  void ReadStackItems(const Json& root) {
    const Json* list = reader_.Array(root, path_, "stackItems", false);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      std::string itemPath = JsonReader::Child(JsonReader::Child(path_, "stackItems"), i);
      if (!reader_.ExpectObject((*list)[i], itemPath, {"chain", "level"})) continue;
      // Stack items have no cell, so row and col are filled with 0. The order of the list is kept
      // and repeats are allowed.
      if (std::optional<ItemReference> item = ReadItem((*list)[i], itemPath))
        board_.stackItems.push_back({0, 0, item->chain, item->level});
    }
  }

  // A chain and level that the catalogue has.
  std::optional<ItemReference> ReadItem(const Json& json, const std::string& path) {
    std::optional<ItemReference> item = CatalogueIndex::ReadReference(reader_, json, path);
    // Without a catalogue the reference is returned as read; with one, an item it cannot resolve
    // comes back empty and the callers leave it out.
    if (item && catalogue_ && !catalogue_->Resolve(reader_, *item)) return std::nullopt;
    return item;
  }

  void ReadBaseStats(const Json& root) {
    const std::string path = JsonReader::Child(path_, "baseStats");
    const Json* stats = reader_.Object(
        root, path_, "baseStats",
        {"maxHealth", "movementSpeed", "blasterCapacity", "meleeDamage", "blasterDamage", "attackSpeed"}, true);
    if (!stats) return;
    CharacterStats& base = board_.baseStats;
    // A value that cannot be taken becomes 0. Above(0) refuses 0 itself while AtLeast(0) accepts
    // it, so capacity and the two damages may be 0, but health, movement speed and attack speed
    // may not.
    base.maxHealth = reader_.RequireFloat(*stats, path, "maxHealth", NumberRange::Above(0)).value_or(0);
    base.movementSpeed =
        reader_.RequireFloat(*stats, path, "movementSpeed", NumberRange::Above(0)).value_or(0);
    base.blasterCapacity =
        reader_.RequireFloat(*stats, path, "blasterCapacity", NumberRange::AtLeast(0)).value_or(0);
    base.meleeDamage = reader_.RequireFloat(*stats, path, "meleeDamage", NumberRange::AtLeast(0)).value_or(0);
    base.blasterDamage =
        reader_.RequireFloat(*stats, path, "blasterDamage", NumberRange::AtLeast(0)).value_or(0);
    base.attackSpeed = reader_.RequireFloat(*stats, path, "attackSpeed", NumberRange::Above(0)).value_or(0);
  }

  void ReadEnergy(const Json& root) {
    const std::string path = JsonReader::Child(path_, "energy");
    const Json* energy =
        reader_.Object(root, path_, "energy", {"maxEnergy", "restoreDuration", "energyUsagePerLevel"}, true);
    if (!energy) return;
    EnergySettings& settings = board_.energy;
    std::optional<int> maxEnergy = reader_.RequireInt(*energy, path, "maxEnergy", NumberRange::AtLeast(1));
    // The optional is kept for the comparison below: if maxEnergy was refused, the 0 stored here
    // is not used as a limit.
    settings.maxEnergy = maxEnergy.value_or(0);
    // The present value is handed in as the fallback, so the default of EnergySettings holds when
    // the member is absent.
    settings.restoreDuration = reader_.OptionalInt(*energy, path, "restoreDuration", settings.restoreDuration,
                                                   NumberRange::AtLeast(1));
    // With a maxEnergy of 100, a usage of 100 passes and 101 is reported. A usage left at its
    // default is held to the same limit.
    settings.energyUsagePerLevel = reader_.OptionalInt(*energy, path, "energyUsagePerLevel",
                                                       settings.energyUsagePerLevel, NumberRange::AtLeast(0));
    // Regeneration stops at maxEnergy, so a dearer level could never be started on it.
    if (maxEnergy && settings.energyUsagePerLevel > *maxEnergy)
      reader_.Report(JsonReader::Child(path, "energyUsagePerLevel"),
                     "must be at most maxEnergy (" + std::to_string(*maxEnergy) + "), found " +
                         std::to_string(settings.energyUsagePerLevel));
  }

  JsonReader& reader_;
  BoardContent& board_;
  const CatalogueIndex* catalogue_;
  /// Where the board's object stands in its file.
  std::string path_;
  bool gridKnown_ = false;
};
}  // namespace

BoardContent ReadBoard(const std::filesystem::path& folder, const CatalogueIndex* catalogue,
                       std::vector<ContentError>& errors) {
  BoardContent board;
  JsonReader reader(kBoardFile, errors);
  // When the file gives no root, the board is returned as it was constructed, with nothing read
  // into it.
  if (std::optional<Json> root = reader.ReadFile(folder)) BoardReader(reader, board, catalogue, "/").Read(*root, true);
  return board;
}

BoardContent ReadBoardLayout(JsonReader& reader, const JsonReader::Json& json, const std::string& path,
                             const CatalogueIndex* catalogue) {
  BoardContent board;
  // Problems go to the caller's reader, under the path where this object stands in its file.
  BoardReader(reader, board, catalogue, path).Read(json, false);
  return board;
}
