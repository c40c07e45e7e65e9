#pragma once
// Reads catalogue.json: the item chains with their entries, and the tasks that ask for them.
//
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
//
// A chain's "type" is the category of all its entries. An entry's behaviours are its
// "generator", "chest" and "consumable" members, applied in the order written; a chest
// carries no items of its own (a won level fills it). Optional: "type", the badges, the
// recycling pair, the description lines, "reqEnergy" (1), "priority" (0), the reward's
// "name" and "statModifier" (without it the reward changes no stat). Levels run from 1 to
// kMaxItemLevel. Table weights are above 0 and sum to 1. Task IDs run 1, 2, 3, ... without
// a gap, as tasks are offered in ID order. A requirement listed twice asks for two items.
// Fields not listed here are reported, so a misspelt field cannot be silently ignored.

#include <filesystem>
#include <optional>
#include <vector>

#include "catalogue/merge_item_database.h"
#include "catalogue/merge_task_database.h"
#include "content/catalogue_index.h"
#include "platform/io/content_error.h"

inline constexpr const char* kCatalogueFile = "catalogue.json";

/// The highest item level. Each level is also a sound of each level-numbered family to
/// synthesise at start, so it is bounded.
inline constexpr int kMaxItemLevel = 100;

struct CatalogueContent {
  /// The lookup maps are not built yet: the MergeDatabase that takes them builds them.
  MergeItemDatabase itemDatabase;
  MergeTaskDatabase taskDatabase;
  /// What other files' item references are checked against; empty when the file had no
  /// list of chains to read, so that their items are not all reported as unknown.
  std::optional<CatalogueIndex> index;
};

/// Reads and checks `folder`/catalogue.json; problems are appended to `errors`. A repeated
/// chain, level or task ID is a problem, yet stays in the databases as written, so that the
/// databases' own warnings about it still appear.
CatalogueContent ReadCatalogue(const std::filesystem::path& folder, std::vector<ContentError>& errors);
