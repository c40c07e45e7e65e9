/*
 * Reads the merge tutorial's board, task and phase overlays, and checks that the board holds the
 * items the tutorial's steps need. The board has to be read first: CheckBoardTeaches searches its
 * items straight away, and ReadPhases later uses its size to judge the tile names that overlays
 * point at. The task is built by TaskReader, and only when there is a catalogue to resolve its
 * items.
 */
#include "content/tutorial_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "content/board_reader.h"
#include "content/task_reader.h"

namespace {
using Json = JsonReader::Json;

// The objects other than tiles that the tutorial scene has for a hand to point at.
constexpr std::array<std::string_view, 4> kPointTargets = {"ItemStack", "RecycleButton", "TaskCard_0/Complete",
                                                           "HomeButton"};

// Accepts only the exact spelling of a tile inside the grid. The trailing %c catches extra text,
// as "Tile_1_2x" gives three conversions and not two. Rebuilding the name catches what sscanf lets
// through: "Tile_01_2" scans as 1 and 2, but "Tile_1_2" differs from it. With 5 rows, row 4 is the
// last one accepted.
bool IsTileOfGrid(const std::string& name, const BoardContent& board) {
  int row = -1, col = -1;
  char end = 0;
  if (std::sscanf(name.c_str(), "Tile_%d_%d%c", &row, &col, &end) != 2) return false;
  return name == "Tile_" + std::to_string(row) + "_" + std::to_string(col) && row >= 0 && row < board.rowSize &&
         col >= 0 && col < board.colSize;
}

class TutorialReader {
 public:
  TutorialReader(JsonReader& reader, MergeTutorialContent& tutorial, const CatalogueIndex* catalogue)
      : reader_(reader), tutorial_(tutorial), catalogue_(catalogue) {}

  void Read(const Json& root) {
    if (!reader_.ExpectObject(root, "/", {"board", "task", "phases"})) return;
    if (const Json* board = reader_.RequireMember(root, "/", "board")) {
      // The teaching checks run only on a board that read without a problem, so an item lost to
      // another error is not reported as missing as well.
      const size_t before = reader_.ErrorCount();
      tutorial_.board = ReadBoardLayout(reader_, *board, "/board", catalogue_);
      if (reader_.ErrorCount() == before) CheckBoardTeaches();
    }
    // The "task" object is required either way, but without a catalogue its contents are not read
    // and no task is set.
    if (const Json* task = reader_.Object(root, "/", "task", {"requirements", "reward"}, true); task && catalogue_) {
      TaskReader taskReader(reader_, *catalogue_);
      // Separate statements fix the order of the reports; as arguments of one call, the two reads
      // could run in either order.
      ItemRequirement requirement = taskReader.ReadRequirements(*task, "/task");
      std::shared_ptr<const RewardSO> reward = taskReader.ReadReward(*task, "/task");
      tutorial_.task = std::make_shared<MergeTaskSO>(0, std::move(requirement), std::move(reward));
    }
    ReadPhases(root);
  }

 private:
  void ReadPhases(const Json& root) {
    // The phase names are both the allowed fields and the key to the overlays: the name at index i
    // fills overlay i, so the two arrays must keep the same order.
    JsonReader::Fields names(MergeTutorialContent::kPhaseNames.begin(), MergeTutorialContent::kPhaseNames.end());
    const Json* phases = reader_.Object(root, "/", "phases", names, true);
    if (!phases) return;
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string path = JsonReader::Child("/phases", names[i]);
      const Json* phase = reader_.Object(*phases, "/phases", names[i], {"text", "pointAt"}, true);
      if (!phase) continue;
      TutorialOverlay& overlay = tutorial_.overlays[i];
      overlay.text = reader_.RequireString(*phase, path, "text").value_or("");
      overlay.pointAt = reader_.OptionalString(*phase, path, "pointAt", "");
      // An empty target, which is also the default, is accepted without a lookup.
      if (!overlay.pointAt.empty() && !IsKnownTarget(overlay.pointAt))
        reader_.Report(JsonReader::Child(path, "pointAt"),
                       "\"" + overlay.pointAt +
                           "\" is neither a tile of the board nor one of ItemStack, RecycleButton, "
                           "TaskCard_0/Complete, HomeButton");
    }
  }

  bool IsKnownTarget(const std::string& name) const {
    return std::find(kPointTargets.begin(), kPointTargets.end(), name) != kPointTargets.end() ||
           IsTileOfGrid(name, tutorial_.board);
  }

  // Each step needs its item where the phase looks for it.
  void CheckBoardTeaches() {
    // All the conditions are worked out before anything is reported, and each one that fails gets
    // its own report, so a single pass lists everything the board lacks.
    const BoardContent& board = tutorial_.board;
    auto onBoard = [&board](auto condition) {
      return std::any_of(board.boardItems.begin(), board.boardItems.end(), condition);
    };
    auto named = [](std::string_view name) { return [name](const ItemToAddToBoard& item) { return item.name == name; }; };
    const bool generator = onBoard(named(TutorialItems::kGenerator)) ||
                           std::any_of(board.stackItems.begin(), board.stackItems.end(), named(TutorialItems::kGenerator));
    const bool saber = onBoard(named(TutorialItems::kSaber));
    // Any level will do in the merge column, whereas the half-locked crystal below must have the
    // unlock level. One crystal can meet both conditions.
    const bool crystalInColumn = onBoard([](const ItemToAddToBoard& item) {
      return item.name == TutorialItems::kCrystal && item.col == TutorialItems::kMergeColumn;
    });
    const bool crystalHalfLocked = onBoard([&board](const ItemToAddToBoard& item) {
      const TileCoord cell{item.row, item.col};
      return item.name == TutorialItems::kCrystal && item.level == TutorialItems::kUnlockLevel &&
             std::find(board.halfLockedTiles.begin(), board.halfLockedTiles.end(), cell) != board.halfLockedTiles.end();
    });
    const std::string crystal(TutorialItems::kCrystal);
    if (!generator) Missing("a \"" + std::string(TutorialItems::kGenerator) + "\" on the board or in the stack");
    if (!saber) Missing("a \"" + std::string(TutorialItems::kSaber) + "\" on the board");
    if (!crystalInColumn)
      Missing("a \"" + crystal + "\" in column " + std::to_string(TutorialItems::kMergeColumn) + " on the board");
    if (!crystalHalfLocked)
      Missing("a level-" + std::to_string(TutorialItems::kUnlockLevel) + " \"" + crystal + "\" on a half-locked tile");
  }

  // Reported against the board as a whole, since an absent item has no path of its own.
  void Missing(const std::string& what) { reader_.Report("/board", "the tutorial needs " + what); }

  JsonReader& reader_;
  MergeTutorialContent& tutorial_;
  const CatalogueIndex* catalogue_;
};
}  // namespace

MergeTutorialContent ReadTutorial(const std::filesystem::path& folder, const CatalogueIndex* catalogue,
                             std::vector<ContentError>& errors) {
  MergeTutorialContent tutorial;
  JsonReader reader(kTutorialFile, errors);
  if (std::optional<Json> root = reader.ReadFile(folder)) TutorialReader(reader, tutorial, catalogue).Read(*root);
  return tutorial;
}
