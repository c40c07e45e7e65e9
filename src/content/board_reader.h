#pragma once
// Reads board.json: the grid, its starting lists and the tuning kept beside the board.
//
//   {"rowSize": 9, "colSize": 7,
//    "removeOnlyCells": [{"row": 3, "col": 5}],
//    "unlockedTiles": [{"row": 3, "col": 4}, ...], "halfLockedTiles": [...],
//    "boardItems": [{"row": 3, "col": 4, "chain": "CrystalGenerator", "level": 1}],
//    "stackItems": [{"chain": "Crystal", "level": 1}],
//    "baseStats": {"maxHealth": 100, "movementSpeed": 5, "blasterCapacity": 6,
//                  "meleeDamage": 10, "blasterDamage": 5, "attackSpeed": 1},
//    "energy": {"maxEnergy": 50, "restoreDuration": 60, "energyUsagePerLevel": 5}}
//
// Every cell of the grid gets one tile, remove-only when listed. The cell lists and item
// lists are optional; "restoreDuration" defaults to 10 and "energyUsagePerLevel" to 5. Stack
// items are pushed in order, the last ends on top. Items are named by chain and level of
// the catalogue. Fields not listed here are reported.

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/board_content.h"
#include "content/catalogue_index.h"
#include "platform/io/content_error.h"

inline constexpr const char* kBoardFile = "board.json";

/// Reads and checks `folder`/board.json; its items are checked against `catalogue` unless
/// that is null. Problems are appended to `errors`.
BoardContent ReadBoard(const std::filesystem::path& folder, const CatalogueIndex* catalogue,
                       std::vector<ContentError>& errors);

/// Reads a board's grid and starting lists, the same members as board.json's without
/// "baseStats" and "energy", from the object `json` at `path` of the file `reader` reads.
BoardContent ReadBoardLayout(JsonReader& reader, const JsonReader::Json& json, const std::string& path,
                             const CatalogueIndex* catalogue);
