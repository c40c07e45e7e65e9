#pragma once
// Reads tutorial.json: the merge tutorial's fixed board, its one task, and each phase's
// overlay.
//
//   {"board": {"rowSize": 9, "colSize": 7, "unlockedTiles": [...], "halfLockedTiles": [...],
//              "boardItems": [...], "stackItems": [...], "removeOnlyCells": [...]},
//    "task": {"requirements": [{"chain": "Crystal", "level": 3}], "reward": {...}},
//    "phases": {"Phase0": {"text": "Tap the chest", "pointAt": "ItemStack"}, ...}}
//
// "board" has board.json's grid members (board_reader.h) and "task" a catalogue task's
// body without its "id" (task_reader.h). "phases" has one member for each of the nine
// phases, Phase0 to Phase5; "text" is required, "pointAt" optional (a tile of the grid or
// one of "ItemStack", "RecycleButton", "TaskCard_0/Complete", "HomeButton"). The board
// must give the phases what they look for (TutorialItems): a "CrystalGenerator" on the
// board or in the stack, a "Saber" and a "Crystal" in column 3 on the board, and a level-2
// "Crystal" on a half-locked tile, else the tutorial could not be finished.

#include <filesystem>
#include <vector>

#include "catalogue/merge_tutorial_content.h"
#include "content/catalogue_index.h"
#include "platform/io/content_error.h"

inline constexpr const char* kTutorialFile = "tutorial.json";

/// Reads and checks `folder`/tutorial.json; its items are checked against `catalogue`
/// unless that is null. Problems are appended to `errors`.
MergeTutorialContent ReadTutorial(const std::filesystem::path& folder, const CatalogueIndex* catalogue,
                             std::vector<ContentError>& errors);
