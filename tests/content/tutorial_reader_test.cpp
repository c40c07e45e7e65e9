// tutorial.json: the shipped file reads cleanly, and each kind of mistake is reported
// with the file, the JSON path and the problem, including a board that would leave a
// step of the tutorial without its item.

#include "content/tutorial_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/catalogue_reader.h"
#include "temp_dir.h"

namespace {
using Json = nlohmann::ordered_json;

// The static local makes the catalogue load once, on the first call, and every later Problems call
// reuses it. It also lives until the program ends, so the address handed to ReadTutorial stays
// valid. The shipped catalogue must yield an index, since the result is dereferenced here.
const CatalogueIndex& ShippedCatalogue() {
  static const CatalogueIndex index = [] {
    std::vector<ContentError> errors;
    return *ReadCatalogue(MERGE_ARENA_SOURCE_CONTENT_DIR, errors).index;
  }();
  return index;
}

// Parses the file anew on each call, so a caller may edit the result without changing what the
// next caller gets.
Json ShippedTutorial() {
  std::ifstream in(std::filesystem::path(MERGE_ARENA_SOURCE_CONTENT_DIR) / kTutorialFile);
  return Json::parse(in);
}

// Round-trips the JSON through a real file, so ReadTutorial runs as it would on a content folder,
// and returns its errors as formatted text in the order reported. A non-null `read` receives the
// content even when there were errors.
std::vector<std::string> Problems(const Json& tutorial, MergeTutorialContent* read = nullptr) {
  TempDir dir;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before ReadTutorial opens it. A named stream could still hold the text in its buffer.
  std::ofstream(dir.path / kTutorialFile) << tutorial.dump();
  std::vector<ContentError> errors;
  MergeTutorialContent content = ReadTutorial(dir.path, &ShippedCatalogue(), errors);
  if (read) *read = content;
  std::vector<std::string> out;
  for (const ContentError& error : errors) out.push_back(FormatContentError(error));
  return out;
}

TEST(TutorialReaderTest, ReadsTheShippedTutorial) {
  MergeTutorialContent read;
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // problems themselves.
  ASSERT_EQ(Problems(ShippedTutorial(), &read), std::vector<std::string>{});
  EXPECT_EQ(read.board.rowSize * read.board.colSize, static_cast<int>(read.board.tiles.size()));
  ASSERT_NE(read.task, nullptr);
  // Must stop the test on a mismatch, because the next line indexes the first requirement.
  ASSERT_EQ(read.task->GetRequirements().requiredItems.size(), 1u);
  EXPECT_EQ(read.task->GetRequirements().requiredItems[0]->mergeItemName, "Crystal");
  EXPECT_EQ(read.overlays[0].pointAt, "ItemStack");
  for (const TutorialOverlay& overlay : read.overlays) EXPECT_FALSE(overlay.text.empty());
}

// Each case makes one edit to the shipped tutorial. The array indices in the pointers depend on
// that file's order: boardItems/0 has to be the saber and stackItems/1 the generator, so
// reordering those lists means updating the cases.
TEST(TutorialReaderTest, ReportsEachMistakeWithItsPath) {
  struct Case {
    const char* name;
    const char* pointer;
    // JSON text, so a string value carries its own quotes inside the raw literal.
    const char* value;  // null removes the member
    // Written without the file name, which the loop below puts in front.
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"PhaseMissing", "/phases/Phase1_2", nullptr, {"/phases/Phase1_2: missing required field"}},
      {"PhaseUnknown", "/phases/Phase6", R"({"text": "More"})", {"/phases/Phase6: unknown field; expected one of Phase0, Phase1, Phase1_0, Phase1_1, Phase1_2, Phase2, "
        "Phase3, Phase4, Phase5"}},
      {"TextMissing", "/phases/Phase2/text", nullptr, {"/phases/Phase2/text: missing required field"}},
      {"HandAtNothing",
       "/phases/Phase0/pointAt",
       R"("Stack")",
       {"/phases/Phase0/pointAt: \"Stack\" is neither a tile of the board nor one of ItemStack, RecycleButton, "
        "TaskCard_0/Complete, HomeButton"}},
      {"HandAtATileOffTheBoard",
       "/phases/Phase2/pointAt",
       R"("Tile_9_0")",
       {"/phases/Phase2/pointAt: \"Tile_9_0\" is neither a tile of the board nor one of ItemStack, RecycleButton, "
        "TaskCard_0/Complete, HomeButton"}},
      {"BoardItemOffTheGrid",
       "/board/boardItems/0/row",
       "9",
       {"/board/boardItems/0/row: row 9 is outside the grid (rows 0 to 8)"}},
      {"BoardWithEnergy", "/board/energy", R"({"maxEnergy": 5})", {"/board/energy: unknown field; expected one of rowSize, colSize, removeOnlyCells, unlockedTiles, "
        "halfLockedTiles, boardItems, stackItems"}},
      {"NoGenerator",
       "/board/stackItems/1/chain",
       R"("Saber")",
       {"/board: the tutorial needs a \"CrystalGenerator\" on the board or in the stack"}},
      {"NoSaber", "/board/boardItems/0/chain", R"("Crystal")", {"/board: the tutorial needs a \"Saber\" on the board"}},
      {"NoCrystalInColumnThree",
       "/board/boardItems/1/col",
       "2",
       {"/board: the tutorial needs a \"Crystal\" in column 3 on the board"}},
      {"NoFrostedCrystal",
       "/board/boardItems/3/level",
       "1",
       {"/board: the tutorial needs a level-2 \"Crystal\" on a half-locked tile"}},
      {"TaskOfUnknownChain",
       "/task/requirements/0/chain",
       R"("Gold")",
       {"/task/requirements/0/chain: unknown chain \"Gold\""}},
      {"TaskWithoutReward", "/task/reward", nullptr, {"/task/reward: missing required field"}},
      {"TaskWithAnId", "/task/id", "1", {"/task/id: unknown field; expected one of requirements, reward"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json tutorial = ShippedTutorial();
    const Json::json_pointer pointer(c.pointer);
    // Assigning through a pointer creates a member that is absent, which is how Phase6 gets added.
    // Removal splits the pointer instead: /phases/Phase2/text erases the key "text" from
    // /phases/Phase2. Erasing by key needs an object as the parent, not an array.
    if (c.value)
      tutorial[pointer] = Json::parse(c.value);
    else
      tutorial[pointer.parent_pointer()].erase(pointer.back());
    std::vector<std::string> expected;
    for (const std::string& problem : c.problems) expected.push_back(std::string(kTutorialFile) + ": " + problem);
    // Compares the whole list, so a second error caused by the same edit fails the case too.
    EXPECT_EQ(Problems(tutorial), expected);
  }
}

}  // namespace
