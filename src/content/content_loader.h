#pragma once
// ContentLoader: reads the merge mode's content from a content folder and checks all of
// it before anything runs; every problem comes back with its file and JSON path.
//
// catalogue.json
//   {"chains": [{"name": "Crystal", "type": "Resource", "entries": [
//      {"level": 1, "icon": "🔹", "bottomLeftIcon": "", "bottomRightIcon": "",
//       "isRecyclable": true, "recycleAmount": 1,
//       "primaryDescrText": "Shard", "secondaryDescrText": "Merge two to grow it",
//       "generator": {"table": [{"chain": "Crystal", "level": 1, "weight": 0.8}, ...],
//                     "maxGenerated": 8, "cooldownTime": 60, "reqEnergy": 1},
//       "chest": {},
//       "consumable": {"amount": 5}}]}],
//    "tasks": [{"id": 1, "requirements": [{"chain": "Crystal", "level": 2}, ...],
//               "reward": {"name": "Vigour", "text": "+10 Health", "icon": "❤️",
//                          "statModifier": {"statName": "Health", "operationName": "Add",
//                                           "value": 10, "priority": 0}}}]}
//   A chain's "type" is the category of all its entries. An entry's behaviours are its
//   "generator", "chest" and "consumable" members, applied in the order written; a chest
//   carries no items of its own (a won level fills it). Optional: "type", the badges,
//   the recycling pair, the description lines, "reqEnergy" (1), "priority" (0), the
//   reward's "name" and "statModifier" (without it the reward changes no stat).
//   Table weights are above 0 and sum to 1. Task IDs run 1, 2, 3, ... without a gap,
//   as tasks are offered in ID order. A requirement listed twice asks for two items.
//
// board.json
//   {"rowSize": 7, "colSize": 9,
//    "removeOnlyCells": [{"row": 3, "col": 5}],
//    "unlockedTiles": [{"row": 3, "col": 4}, ...], "halfLockedTiles": [...],
//    "boardItems": [{"row": 3, "col": 4, "chain": "CrystalGenerator", "level": 1}],
//    "stackItems": [{"chain": "Crystal", "level": 1}],
//    "baseStats": {"maxHealth": 100, "movementSpeed": 5, "blasterCapacity": 6,
//                  "meleeDamage": 10, "blasterDamage": 5, "attackSpeed": 1},
//    "energy": {"maxEnergy": 50, "restoreDuration": 60, "energyUsagePerLevel": 5}}
//   Every cell of the grid gets one tile, remove-only when listed. The cell lists and
//   item lists are optional; "restoreDuration" defaults to 10 and
//   "energyUsagePerLevel" to 5. Stack items are pushed in order, the last ends on top.
//
// Both files name items by chain and level of the catalogue. Fields not listed here are
// reported, so a misspelt field cannot be silently ignored.

#include <filesystem>
#include <vector>

#include "catalogue/board_content.h"
#include "catalogue/merge_item_database.h"
#include "catalogue/merge_task_database.h"
#include "platform/io/content_error.h"

/// What the merge mode reads from the content folder. The databases' lookup maps are
/// not built yet: the MergeDatabase that takes them builds them.
struct MergeContent {
  MergeItemDatabase itemDatabase;
  MergeTaskDatabase taskDatabase;
  BoardContent board;
};

struct ContentLoadResult {
  /// Everything that could be read; incomplete, and not to be run, when there are errors.
  MergeContent content;
  std::vector<ContentError> errors;

  bool Ok() const { return errors.empty(); }
};

class ContentLoader {
 public:
  static constexpr const char* kCatalogueFile = "catalogue.json";
  static constexpr const char* kBoardFile = "board.json";

  /// Reads and checks catalogue.json, then board.json against that catalogue.
  static ContentLoadResult Load(const std::filesystem::path& folder);
};
