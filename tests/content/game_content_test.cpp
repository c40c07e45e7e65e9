/*
 * Tests the loading of a whole content folder through LoadGameContent. The folder is the shipped
 * one, a small one the fixture writes, or that small one with values changed, added or removed. A
 * good load gives content, from which tests build a MergeDatabase to look up chains and tasks; a
 * bad one gives no content and a list of errors, compared in order. The small texts are shared by
 * the tests and addressed by index, so moving a chain or task in them changes the paths the tables
 * expect.
 */
#include "content/game_content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "catalogue/merge_database.h"
#include "catalogue/merge_item_consumable_base.h"
#include "catalogue/merge_item_generator_base.h"
#include "catalogue/merge_item_limited_generator_base.h"
#include "catalogue/stat_reward.h"
#include "content/animations_reader.h"
#include "content/character_reader.h"
#include "content/audio_reader.h"
#include "content/battle_content.h"
#include "content/board_reader.h"
#include "content/catalogue_reader.h"
#include "content/enemies_reader.h"
#include "content/levels_reader.h"
#include "content/tutorial_json.h"
#include "content/tutorial_reader.h"
#include "platform/core/log.h"
#include "temp_dir.h"

namespace {
using Json = nlohmann::ordered_json;

// The smallest content with every kind in it. "Mine" comes first so its table names
// a chain defined after it.
constexpr const char* kCatalogue = R"({
  "chains": [
    {"name": "Mine", "entries": [
      {"level": 1, "icon": "⛏️", "generator": {
        "table": [{"chain": "Gem", "level": 1, "weight": 0.75}, {"chain": "Gem", "level": 2, "weight": 0.25}],
        "maxGenerated": 3, "cooldownTime": 10}}]},
    {"name": "Gem", "type": "Resource", "entries": [
      {"level": 1, "icon": "🔹", "isRecyclable": true, "recycleAmount": 1},
      {"level": 2, "icon": "🔷"}]},
    {"name": "Battery", "entries": [{"level": 1, "icon": "🔋", "consumable": {"amount": 5}}]},
    {"name": "Chest", "entries": [{"level": 1, "icon": "🎁", "chest": {}}]}
  ],
  "tasks": [
    {"id": 1, "requirements": [{"chain": "Gem", "level": 2}],
     "reward": {"text": "+5 Health", "icon": "❤️",
                "statModifier": {"statName": "Health", "operationName": "Add", "value": 5}}},
    {"id": 2, "requirements": [{"chain": "Gem", "level": 2}], "reward": {"text": "A star", "icon": "⭐"}},
    {"id": 3, "requirements": [{"chain": "Gem", "level": 1}], "reward": {"text": "A star", "icon": "⭐"}}
  ]
})";

// A grid of 3 rows and 4 columns, 12 cells. Energy gives only maxEnergy, so restoreDuration and
// energyUsagePerLevel show their defaults, 10 and 5. Items name chains and levels of kCatalogue,
// and each list has one entry at index 0, which the table rows below change or double.
constexpr const char* kBoard = R"({
  "rowSize": 3, "colSize": 4,
  "removeOnlyCells": [{"row": 0, "col": 3}],
  "unlockedTiles": [{"row": 1, "col": 1}],
  "halfLockedTiles": [{"row": 0, "col": 1}],
  "boardItems": [{"row": 1, "col": 1, "chain": "Mine", "level": 1}],
  "stackItems": [{"chain": "Gem", "level": 1}],
  "baseStats": {"maxHealth": 100, "movementSpeed": 5, "blasterCapacity": 6,
                "meleeDamage": 10, "blasterDamage": 5, "attackSpeed": 1},
  "energy": {"maxEnergy": 20}
})";

// The chains the small tutorial names, after the catalogue's own, when it has a list of them.
std::string WithTutorialChains(const std::string& catalogue) {
  // With exceptions turned off, text that is not JSON parses to a discarded value, which is not an
  // object, and the text goes out unchanged. That lets tests hand broken catalogues to Load and
  // have them reach the reader as written.
  Json json = Json::parse(catalogue, nullptr, false);
  // The contains test must come before the subscript, which on a non-const object would add a null
  // member if chains were absent.
  if (!json.is_object() || !json.contains("chains") || !json["chains"].is_array()) return catalogue;
  // Added at the end so that the catalogue's own chains keep indices 0 to 3, which the expected
  // error paths use.
  tutorial_test::AddTutorialChains(json);
  // Parsing and dumping folds a key given twice into one, so a repeated key cannot reach the
  // reader this way in a catalogue with a chains list.
  return json.dump();
}

// Keeps the order of the errors, so comparing the result also checks the order in which they were
// reported.
std::vector<std::string> Formatted(const std::vector<ContentError>& errors) {
  std::vector<std::string> out;
  for (const ContentError& error : errors) out.push_back(FormatContentError(error));
  return out;
}

class GameContentTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }

  // Opening the stream empties an existing file, so a second Load in one test replaces the first
  // one's text. The temporary stream closes at the end of the statement, so the text is written
  // out before anything reads it.
  void Write(const char* file, const std::string& text) { std::ofstream(folder.path / file) << text; }
  // Writes the eight files that LoadGameContent looks for and then loads the folder. Only the
  // catalogue and the board vary; the rest are fixed and valid, so an error can be put down to
  // those two. The fixed tutorial names chains that kCatalogue lacks, hence the chains added to
  // the catalogue on the way.
  GameContentLoad Load(const std::string& catalogue = kCatalogue, const std::string& board = kBoard) {
    Write(kCatalogueFile, WithTutorialChains(catalogue));
    Write(kTutorialFile, tutorial_test::kTestTutorial);
    Write(kBoardFile, board);
    // An empty object is a valid audio file: the small content loads with it.
    Write(kAudioFile, "{}");
    // Without overwrite_existing the copy would fail on the second Load of a test that loops over
    // cases, as the folder is the same.
    std::filesystem::copy_file(std::filesystem::path(MERGE_ARENA_SOURCE_CONTENT_DIR) / kAnimationsFile,
                               folder.path / kAnimationsFile, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(std::filesystem::path(MERGE_ARENA_SOURCE_CONTENT_DIR) / kCharacterFile,
                               folder.path / kCharacterFile, std::filesystem::copy_options::overwrite_existing);
    Write(kEnemiesFile, kTestEnemies);
    Write(kLevelsFile, kTestLevels);
    return LoadGameContent(folder.path);
  }

  TempDir folder;
};

TEST_F(GameContentTest, ShippedContentLoadsWithoutProblems) {
  // Starts before the load, so the check below covers warnings from the readers and from building
  // the database.
  LogCapture log;
  GameContentLoad result = LoadGameContent(MERGE_ARENA_SOURCE_CONTENT_DIR);
  // Stops the test here on failure, since everything below reads through content.
  ASSERT_TRUE(result.content) << ::testing::PrintToString(Formatted(result.errors));

  MergeDatabase database(result.content->merge.itemDatabase, result.content->merge.taskDatabase);
  EXPECT_TRUE(log.Warnings().empty()) << ::testing::PrintToString(log.Warnings());
  const MergeItemDatabase& items = database.GetItemDatabase();
  // Gathers the kinds of behaviour found anywhere in the catalogue; the comparison at the end asks
  // for each of the three at least once.
  std::set<std::string> kinds;
  for (const MergeItemUnit& chain : items.unitList)
    for (const auto& entry : chain.list)
      for (const auto& component : entry->components) {
        // A component's kind is told by its class, so each cast is tried in turn; a cast to
        // another kind gives null.
        if (auto generator = std::dynamic_pointer_cast<const MergeItemGeneratorBase>(component)) {
          kinds.insert("generator");
          // Each row of a generator's table must lead to an entry that exists, or the generator
          // would name an item the catalogue cannot supply.
          for (const ItemProbPair& pair : generator->GetItemProbPairs())
            EXPECT_TRUE(items.GetUnit(pair.name)->IsLevelAvailable(pair.level)) << pair.name << pair.level;
        }
        if (std::dynamic_pointer_cast<const MergeItemLimitedGeneratorBase>(component)) kinds.insert("chest");
        if (std::dynamic_pointer_cast<const MergeItemConsumableBase>(component)) kinds.insert("consumable");
      }
  EXPECT_EQ(kinds, (std::set<std::string>{"chest", "consumable", "generator"}));

  // Tasks 1 to 6 must exist without a gap, and each reward must be one that changes a stat.
  for (int id = 1; id <= 6; ++id) {
    auto task = database.GetTaskDatabase().GetUnit(id);
    ASSERT_NE(task, nullptr) << id;
    EXPECT_NE(std::dynamic_pointer_cast<const StatReward>(task->GetReward()), nullptr) << id;
  }

  const BoardContent& board = result.content->merge.board;
  EXPECT_EQ(board.rowSize, 9) << "a portrait board: nine rows";
  EXPECT_EQ(board.colSize, 7) << "of seven cells";
  // One tile for each cell: 9 x 7 = 63.
  EXPECT_EQ(board.tiles.size(), 63u);
  EXPECT_FALSE(board.unlockedTiles.empty());
  EXPECT_FALSE(board.halfLockedTiles.empty());
  EXPECT_FALSE(board.boardItems.empty());
  EXPECT_FALSE(board.stackItems.empty());
}

TEST_F(GameContentTest, ReadsEveryFieldOfTheSmallContent) {
  GameContentLoad result = Load();
  ASSERT_TRUE(result.content) << ::testing::PrintToString(Formatted(result.errors));
  MergeDatabase database(result.content->merge.itemDatabase, result.content->merge.taskDatabase);
  const MergeItemDatabase& items = database.GetItemDatabase();

  auto shard = items.GetUnit("Gem")->GetItemBase(1);
  ASSERT_NE(shard, nullptr);
  EXPECT_EQ(shard->icon, "🔹");
  EXPECT_EQ(shard->mergeItemName, "Gem");
  EXPECT_EQ(shard->mergeItemType, "Resource");
  EXPECT_TRUE(shard->isRecyclable);
  EXPECT_EQ(shard->recycleAmount, 1);
  // Not in the file: the default text for an entry that gives none.
  EXPECT_EQ(shard->primaryDescrText, "Primary Description Text");
  EXPECT_EQ(shard->bottomRightIcon, "");

  // Mine stands before Gem in the file, so the names in its table can be resolved only once the
  // later chains are known.
  auto mine = items.GetUnit("Mine")->GetItemBase(1);
  ASSERT_EQ(mine->components.size(), 1u);
  auto generator = std::dynamic_pointer_cast<const MergeItemGeneratorBase>(mine->components[0]);
  ASSERT_NE(generator, nullptr);
  ASSERT_EQ(generator->GetItemProbPairs().size(), 2u);
  // Index 1 is the second row of the table, Gem at level 2 with weight 0.25; the order of the rows
  // is kept.
  EXPECT_EQ(generator->GetItemProbPairs()[1].name, "Gem");
  EXPECT_EQ(generator->GetItemProbPairs()[1].level, 2);
  EXPECT_FLOAT_EQ(generator->GetItemProbPairs()[1].prob, 0.25f);
  EXPECT_EQ(generator->GetMaxGenerated(), 3);
  EXPECT_FLOAT_EQ(generator->GetCooldownTime(), 10);
  // reqEnergy is absent from the entry, so 1 is the default.
  EXPECT_EQ(generator->GetReqEnergy(), 1);
  auto battery = items.GetUnit("Battery")->GetItemBase(1);
  EXPECT_EQ(std::dynamic_pointer_cast<const MergeItemConsumableBase>(battery->components.at(0))->GetAmount(),
            5);

  auto first = database.GetTaskDatabase().GetUnit(1);
  ASSERT_EQ(first->GetRequirements().requiredItems.size(), 1u);
  // Compares pointers: the task holds the very entry the database gives out, not an equal copy.
  EXPECT_EQ(first->GetRequirements().requiredItems[0], items.GetUnit("Gem")->GetItemBase(2));
  auto reward = std::dynamic_pointer_cast<const StatReward>(first->GetReward());
  ASSERT_NE(reward, nullptr);
  // Another default, as the reward in the file has text and an icon but no name.
  EXPECT_EQ(reward->rewardName, "Not Defined");
  EXPECT_EQ(reward->GetIcon(), "❤️");
  EXPECT_EQ(first->GetRewardText(), "+5 Health");
  EXPECT_EQ(reward->GetStatModifier().operationName, "Add");
  EXPECT_FLOAT_EQ(reward->GetStatModifier().value, 5);
  EXPECT_EQ(reward->GetStatModifier().priority, 0);
  // Task 2 has no statModifier, so its reward is not a StatReward and the cast below gives null.
  auto plain = database.GetTaskDatabase().GetUnit(2)->GetReward();
  EXPECT_EQ(std::dynamic_pointer_cast<const StatReward>(plain), nullptr);

  const BoardContent& board = result.content->merge.board;
  ASSERT_EQ(board.tiles.size(), 12u);
  for (size_t i = 0; i < board.tiles.size(); ++i) {
    const TileSetup& tile = board.tiles[i];
    // With 4 columns, the remove-only cell (0, 3) is at index 3, (1, 0) at 4 and the last cell,
    // (2, 3), at 2 * 4 + 3 = 11.
    EXPECT_EQ(tile.row * 4 + tile.col, static_cast<int>(i)) << "tiles are row-major";
    EXPECT_EQ(tile.isRemoveOnly, tile.row == 0 && tile.col == 3);
  }
  EXPECT_EQ(board.unlockedTiles, (std::vector<TileCoord>{{1, 1}}));
  EXPECT_EQ(board.halfLockedTiles, (std::vector<TileCoord>{{0, 1}}));
  ASSERT_EQ(board.boardItems.size(), 1u);
  EXPECT_EQ(board.boardItems[0].name, "Mine");
  EXPECT_EQ(board.boardItems[0].row, 1);
  ASSERT_EQ(board.stackItems.size(), 1u);
  EXPECT_EQ(board.stackItems[0].name, "Gem");
  // The values stand in the order of baseStats in kBoard, from maxHealth 100 to attackSpeed 1.
  EXPECT_EQ(board.baseStats, (CharacterStats{100, 5, 6, 10, 5, 1}));
  EXPECT_EQ(board.energy.maxEnergy, 20);
  EXPECT_EQ(board.energy.restoreDuration, 10);
  EXPECT_EQ(board.energy.energyUsagePerLevel, 5);
}

TEST_F(GameContentTest, BehavioursKeepTheOrderTheEntryGivesThem) {
  // ordered_json keeps members in the order they were added. The library's sorting type would put
  // chest before consumable and hide the order under test.
  Json catalogue = Json::parse(kCatalogue);
  // Index 2 is Battery, which already has a consumable; the chest goes in after it.
  catalogue["chains"][2]["entries"][0]["chest"] = Json::object();
  GameContentLoad result = Load(catalogue.dump());
  ASSERT_TRUE(result.content) << ::testing::PrintToString(Formatted(result.errors));

  const auto& components = result.content->merge.itemDatabase.unitList[2].list[0]->components;
  ASSERT_EQ(components.size(), 2u);
  EXPECT_NE(std::dynamic_pointer_cast<const MergeItemConsumableBase>(components[0]), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<const MergeItemLimitedGeneratorBase>(components[1]), nullptr);
}

TEST_F(GameContentTest, RequirementListedTwiceAsksForTwoItems) {
  Json catalogue = Json::parse(kCatalogue);
  // Two pairs that begin with a string make one object, so this appends a second requirement for
  // Gem level 2 to the list.
  catalogue["tasks"][0]["requirements"].push_back({{"chain", "Gem"}, {"level", 2}});
  GameContentLoad result = Load(catalogue.dump());
  ASSERT_TRUE(result.content) << ::testing::PrintToString(Formatted(result.errors));

  const auto& required = result.content->merge.taskDatabase.unitList[0]->GetRequirements().requiredItems;
  ASSERT_EQ(required.size(), 2u);
  // Both point to the same entry: a repeated requirement counts as another piece, and duplicates
  // are not merged.
  EXPECT_EQ(required[0], required[1]);
}

// One change to the small content (a JSON pointer set to a value, or removed) and
// every problem it must produce, in order.
struct BadContent {
  const char* name;
  // Picks which of the two small texts is changed and is also put before each expected problem.
  const char* file;
  // A last part of - means one past the end of a list, so the value is appended.
  const char* pointer;
  const char* value;  // null removes the member
  // Without the file name, which the test adds.
  std::vector<std::string> problems;
};

// Lets GoogleTest name the row in failure output; without it the struct would be printed as bytes.
void PrintTo(const BadContent& c, std::ostream* out) { *out << c.name; }

// Takes the parameter interface rather than TestWithParam, since GameContentTest already derives
// from Test and a second Test base would be ambiguous.
class BadContentTest : public GameContentTest, public ::testing::WithParamInterface<BadContent> {};

// Applies the row's change to one file, loads it with the other file intact, and expects exactly
// the listed problems and no content.
TEST_P(BadContentTest, ReportsFilePathAndProblem) {
  const BadContent& c = GetParam();
  // Compared as a std::string, because comparing two char pointers would compare addresses.
  bool inCatalogue = std::string(c.file) == kCatalogueFile;
  Json json = Json::parse(inCatalogue ? kCatalogue : kBoard);
  Json::json_pointer pointer(c.pointer);
  // A member that does not exist is created, which is how misspelt and unknown fields get in. With
  // a null value the parent is looked up and the last part of the pointer erased from it.
  if (c.value)
    json[pointer] = Json::parse(c.value);
  else
    json[pointer.parent_pointer()].erase(pointer.back());

  GameContentLoad result = inCatalogue ? Load(json.dump(), kBoard) : Load(kCatalogue, json.dump());
  std::vector<std::string> expected;
  for (const std::string& problem : c.problems) expected.push_back(std::string(c.file) + ": " + problem);
  EXPECT_EQ(Formatted(result.errors), expected);
  // One problem is enough to withhold the content, even when everything else was read well.
  EXPECT_FALSE(result.content);
}

const char* kCat = kCatalogueFile;
const char* kBrd = kBoardFile;
// The table of Mine, the first chain; the rows add an index and a field.
const char* kTable = "/chains/0/entries/0/generator/table";

INSTANTIATE_TEST_SUITE_P(
    Catalogue, BadContentTest,
    ::testing::Values(
        BadContent{"NegativeWeight",
                   kCat,
                   "/chains/0/entries/0/generator/table/1/weight",
                   "-0.25",
                   {std::string(kTable) + "/1/weight: must be greater than 0, found -0.25"}},
        BadContent{"ZeroWeight",
                   kCat,
                   "/chains/0/entries/0/generator/table/0/weight",
                   "0",
                   {std::string(kTable) + "/0/weight: must be greater than 0, found 0"}},
        BadContent{"WeightsBelowOne",
                   kCat,
                   "/chains/0/entries/0/generator/table/1/weight",
                   "0.2",
                   {std::string(kTable) + ": weights sum to 0.95, not 1"}},
        BadContent{"WeightsAboveOne",
                   kCat,
                   "/chains/0/entries/0/generator/table/1/weight",
                   "0.35",
                   {std::string(kTable) + ": weights sum to 1.1, not 1"}},
        BadContent{"WeightAsText",
                   kCat,
                   "/chains/0/entries/0/generator/table/1/weight",
                   "\"0.25\"",
                   {std::string(kTable) + "/1/weight: expected a number, found a string"}},
        BadContent{"EmptyTable",
                   kCat,
                   kTable,
                   "[]",
                   {std::string(kTable) + ": a generator needs at least one item to produce"}},
        BadContent{"TableNamesUnknownChain",
                   kCat,
                   "/chains/0/entries/0/generator/table/0/chain",
                   "\"Gam\"",
                   {std::string(kTable) + "/0/chain: unknown chain \"Gam\""}},
        BadContent{"TableNamesMissingLevel",
                   kCat,
                   "/chains/0/entries/0/generator/table/1/level",
                   "7",
                   {std::string(kTable) + "/1/level: chain \"Gem\" has no level 7"}},
        BadContent{"TableRowWithoutChain",
                   kCat,
                   "/chains/0/entries/0/generator/table/1/chain",
                   nullptr,
                   {std::string(kTable) + "/1/chain: missing required field"}},
        BadContent{"NoProductionsBeforeCooldown",
                   kCat,
                   "/chains/0/entries/0/generator/maxGenerated",
                   "0",
                   {"/chains/0/entries/0/generator/maxGenerated: must be at least 1, found 0"}},
        BadContent{"NegativeCooldown",
                   kCat,
                   "/chains/0/entries/0/generator/cooldownTime",
                   "-1",
                   {"/chains/0/entries/0/generator/cooldownTime: must be at least 0, found -1"}},
        BadContent{"NegativeEnergyCost",
                   kCat,
                   "/chains/0/entries/0/generator/reqEnergy",
                   "-1",
                   {"/chains/0/entries/0/generator/reqEnergy: must be at least 0, found -1"}},
        BadContent{"MisspeltGeneratorField",
                   kCat,
                   "/chains/0/entries/0/generator/maxGenerate",
                   "3",
                   {"/chains/0/entries/0/generator/maxGenerate: unknown field; expected one of table, "
                    "maxGenerated, cooldownTime, reqEnergy"}},
        BadContent{"GeneratorNotAnObject",
                   kCat,
                   "/chains/0/entries/0/generator",
                   "true",
                   {"/chains/0/entries/0/generator: expected an object, found true"}},
        BadContent{"ChestWithItems",
                   kCat,
                   "/chains/3/entries/0/chest/items",
                   "[]",
                   {"/chains/3/entries/0/chest/items: unknown field; this object takes no fields"}},
        BadContent{"ConsumableGivesNothing",
                   kCat,
                   "/chains/2/entries/0/consumable/amount",
                   "0",
                   {"/chains/2/entries/0/consumable/amount: must be at least 1, found 0"}},
        BadContent{"ConsumableWithoutAmount",
                   kCat,
                   "/chains/2/entries/0/consumable/amount",
                   nullptr,
                   {"/chains/2/entries/0/consumable/amount: missing required field"}},
        BadContent{"MissingIcon",
                   kCat,
                   "/chains/1/entries/0/icon",
                   nullptr,
                   {"/chains/1/entries/0/icon: missing required field"}},
        BadContent{"EmptyIcon",
                   kCat,
                   "/chains/1/entries/0/icon",
                   "\"\"",
                   {"/chains/1/entries/0/icon: must not be empty"}},
        BadContent{"LevelNotWhole",
                   kCat,
                   "/chains/2/entries/0/level",
                   "1.5",
                   {"/chains/2/entries/0/level: expected a whole number, found 1.5"}},
        // Each level is a sound to make, so a level near the top of an int once asked for
        // billions of them.
        BadContent{"LevelBeyondTheRange",
                   kCat,
                   "/chains/3/entries/0/level",
                   "2147483647",
                   {"/chains/3/entries/0/level: must be at most 100, found 2147483647"}},
        BadContent{"LevelBelowOne",
                   kCat,
                   "/chains/3/entries/0/level",
                   "0",
                   {"/chains/3/entries/0/level: must be at least 1, found 0"}},
        BadContent{"LevelDefinedTwice",
                   kCat,
                   "/chains/2/entries/-",
                   R"({"level": 1, "icon": "🔋"})",
                   {"/chains/2/entries/1/level: level 1 is already defined at /chains/2/entries/0"}},
        BadContent{"ChainDefinedTwice",
                   kCat,
                   "/chains/3/name",
                   "\"Battery\"",
                   {"/chains/3/name: chain \"Battery\" is already defined at /chains/2"}},
        BadContent{
            "ChainWithoutName", kCat, "/chains/3/name", nullptr, {"/chains/3/name: missing required field"}},
        BadContent{"ChainWithoutEntries",
                   kCat,
                   "/chains/3/entries",
                   "[]",
                   {"/chains/3/entries: a chain needs at least one entry"}},
        BadContent{"NegativeRecycleAmount",
                   kCat,
                   "/chains/1/entries/0/recycleAmount",
                   "-2",
                   {"/chains/1/entries/0/recycleAmount: must be at least 0, found -2"}},
        BadContent{"RecyclableAsNumber",
                   kCat,
                   "/chains/1/entries/0/isRecyclable",
                   "1",
                   {"/chains/1/entries/0/isRecyclable: expected true or false, found 1"}},
        BadContent{"DescriptionAsNumber",
                   kCat,
                   "/chains/1/entries/0/primaryDescrText",
                   "3",
                   {"/chains/1/entries/0/primaryDescrText: expected a string, found 3"}},
        BadContent{"TypeAsList",
                   kCat,
                   "/chains/1/type",
                   "[]",
                   {"/chains/1/type: expected a string, found an array"}},
        BadContent{"UnknownRootField",
                   kCat,
                   "/levels",
                   "[]",
                   {"/levels: unknown field; expected one of chains, tasks"}},
        BadContent{"TasksNotAList", kCat, "/tasks", "{}", {"/tasks: expected an array, found an object"}},
        BadContent{"NoTasks", kCat, "/tasks", nullptr, {"/tasks: missing required field"}},
        BadContent{"TaskNamesUnknownChain",
                   kCat,
                   "/tasks/2/requirements/0/chain",
                   "\"Ruby\"",
                   {"/tasks/2/requirements/0/chain: unknown chain \"Ruby\""}},
        BadContent{"TaskNamesMissingLevel",
                   kCat,
                   "/tasks/2/requirements/0/level",
                   "3",
                   {"/tasks/2/requirements/0/level: chain \"Gem\" has no level 3"}},
        BadContent{"TaskAsksForNothing",
                   kCat,
                   "/tasks/0/requirements",
                   "[]",
                   {"/tasks/0/requirements: a task needs at least one required item"}},
        BadContent{"TaskIDUsedTwice",
                   kCat,
                   "/tasks/2/id",
                   "2",
                   {"/tasks/2/id: task ID 2 is already used at /tasks/1",
                    "/tasks: no task with ID 3; a new game offers tasks 1, 2 and 3"}},
        BadContent{"TaskIDZero",
                   kCat,
                   "/tasks/0/id",
                   "0",
                   {"/tasks/0/id: must be at least 1, found 0",
                    "/tasks: no task with ID 1; a new game offers tasks 1, 2 and 3"}},
        BadContent{
            "GapInTaskIDs",
            kCat,
            "/tasks/-",
            R"({"id": 6, "requirements": [{"chain": "Gem", "level": 1}], "reward": {"text": "A star", "icon": "⭐"}})",
            {"/tasks: no tasks with IDs 4 to 5; tasks are offered in ID order, so none after the gap "
             "would be offered"}},
        BadContent{
            "MissingReward", kCat, "/tasks/1/reward", nullptr, {"/tasks/1/reward: missing required field"}},
        BadContent{"RewardWithoutText",
                   kCat,
                   "/tasks/1/reward/text",
                   nullptr,
                   {"/tasks/1/reward/text: missing required field"}},
        BadContent{
            "UnknownStat",
            kCat,
            "/tasks/0/reward/statModifier/statName",
            "\"Speed\"",
            {"/tasks/0/reward/statModifier/statName: unknown stat \"Speed\"; expected Health, MeleeDamage, "
             "BlasterDamage, Ammo or AttackSpeed"}},
        BadContent{"LowerCaseOperation",
                   kCat,
                   "/tasks/0/reward/statModifier/operationName",
                   "\"add\"",
                   {"/tasks/0/reward/statModifier/operationName: unknown operation \"add\"; expected Add, "
                    "Subtract, Multiply or Divide"}},
        BadContent{"DivisionByZero",
                   kCat,
                   "/tasks/0/reward/statModifier",
                   R"({"statName": "Health", "operationName": "Divide", "value": 0})",
                   {"/tasks/0/reward/statModifier/value: dividing by 0 would set the stat to 0"}},
        BadContent{"PriorityNotWhole",
                   kCat,
                   "/tasks/0/reward/statModifier/priority",
                   "0.5",
                   {"/tasks/0/reward/statModifier/priority: expected a whole number, found 0.5"}},
        BadContent{"ModifierWithoutValue",
                   kCat,
                   "/tasks/0/reward/statModifier/value",
                   nullptr,
                   {"/tasks/0/reward/statModifier/value: missing required field"}}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.name); });

// With 3 rows and 4 columns the valid cells run from (0, 0) to (2, 3), so row 3 and column 4 are
// the first values outside. The two rows that double a cell append a second entry for (1, 1); the
// error is placed at the later one and points to the earlier. 4294967296 is 2 to the power 32,
// which cut to 32 bits would become 0, so the size has to be tested before the number is narrowed.
// energyUsagePerLevel is held against maxEnergy, 25 against 20.
INSTANTIATE_TEST_SUITE_P(
    Board, BadContentTest,
    ::testing::Values(
        BadContent{"NoRows", kBrd, "/rowSize", "0", {"/rowSize: must be at least 1, found 0"}},
        BadContent{"HugeGrid", kBrd, "/colSize", "1000", {"/colSize: must be at most 100, found 1000"}},
        BadContent{"MissingColSize", kBrd, "/colSize", nullptr, {"/colSize: missing required field"}},
        BadContent{"UnlockedCellBelowGrid",
                   kBrd,
                   "/unlockedTiles/0/row",
                   "3",
                   {"/unlockedTiles/0/row: row 3 is outside the grid (rows 0 to 2)"}},
        BadContent{"HalfLockedCellLeftOfGrid",
                   kBrd,
                   "/halfLockedTiles/0/col",
                   "-1",
                   {"/halfLockedTiles/0/col: col -1 is outside the grid (columns 0 to 3)"}},
        BadContent{"RemoveOnlyCellRightOfGrid",
                   kBrd,
                   "/removeOnlyCells/0/col",
                   "4",
                   {"/removeOnlyCells/0/col: col 4 is outside the grid (columns 0 to 3)"}},
        BadContent{"CellListedTwice",
                   kBrd,
                   "/unlockedTiles/-",
                   R"({"row": 1, "col": 1})",
                   {"/unlockedTiles/1: cell (1, 1) is already listed at /unlockedTiles/0"}},
        BadContent{"CellWithoutColumn",
                   kBrd,
                   "/halfLockedTiles/0/col",
                   nullptr,
                   {"/halfLockedTiles/0/col: missing required field"}},
        BadContent{"CellAsPair",
                   kBrd,
                   "/unlockedTiles/0",
                   "[1, 1]",
                   {"/unlockedTiles/0: expected an object, found an array"}},
        BadContent{"BoardItemOfUnknownChain",
                   kBrd,
                   "/boardItems/0/chain",
                   "\"Quarry\"",
                   {"/boardItems/0/chain: unknown chain \"Quarry\""}},
        BadContent{"BoardItemOfMissingLevel",
                   kBrd,
                   "/boardItems/0/level",
                   "2",
                   {"/boardItems/0/level: chain \"Mine\" has no level 2"}},
        BadContent{"BoardItemOutsideGrid",
                   kBrd,
                   "/boardItems/0/row",
                   "5",
                   {"/boardItems/0/row: row 5 is outside the grid (rows 0 to 2)"}},
        BadContent{"TwoItemsOnOneCell",
                   kBrd,
                   "/boardItems/-",
                   R"({"row": 1, "col": 1, "chain": "Gem", "level": 1})",
                   {"/boardItems/1: cell (1, 1) already holds the item at /boardItems/0"}},
        BadContent{"BoardItemLevelBeyond32Bits",
                   kBrd,
                   "/boardItems/0/level",
                   "4294967296",
                   {"/boardItems/0/level: must fit a 32-bit whole number, found 4294967296"}},
        BadContent{"BoardItemsNotAList",
                   kBrd,
                   "/boardItems",
                   "{}",
                   {"/boardItems: expected an array, found an object"}},
        BadContent{"StackItemOfMissingLevel",
                   kBrd,
                   "/stackItems/0/level",
                   "9",
                   {"/stackItems/0/level: chain \"Gem\" has no level 9"}},
        BadContent{"StackItemWithACell",
                   kBrd,
                   "/stackItems/0/row",
                   "0",
                   {"/stackItems/0/row: unknown field; expected one of chain, level"}},
        BadContent{"NoBaseStats", kBrd, "/baseStats", nullptr, {"/baseStats: missing required field"}},
        BadContent{"NoHealth",
                   kBrd,
                   "/baseStats/maxHealth",
                   "0",
                   {"/baseStats/maxHealth: must be greater than 0, found 0"}},
        BadContent{"MissingStat",
                   kBrd,
                   "/baseStats/attackSpeed",
                   nullptr,
                   {"/baseStats/attackSpeed: missing required field"}},
        BadContent{"NegativeDamage",
                   kBrd,
                   "/baseStats/meleeDamage",
                   "-1",
                   {"/baseStats/meleeDamage: must be at least 0, found -1"}},
        BadContent{
            "NoMaxEnergy", kBrd, "/energy/maxEnergy", nullptr, {"/energy/maxEnergy: missing required field"}},
        BadContent{"InstantRegeneration",
                   kBrd,
                   "/energy/restoreDuration",
                   "0",
                   {"/energy/restoreDuration: must be at least 1, found 0"}},
        BadContent{"LevelDearerThanFullEnergy",
                   kBrd,
                   "/energy/energyUsagePerLevel",
                   "25",
                   {"/energy/energyUsagePerLevel: must be at most maxEnergy (20), found 25"}},
        BadContent{"EnergyAsNumber", kBrd, "/energy", "50", {"/energy: expected an object, found 50"}}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.name); });

// Two problems go into each file, and all four come back from one load: the catalogue's first,
// then the board's, in the order of the fields within each.
TEST_F(GameContentTest, EveryProblemOfBothFilesIsReported) {
  Json catalogue = Json::parse(kCatalogue);
  catalogue["chains"][0]["entries"][0]["generator"]["maxGenerated"] = -1;
  catalogue["tasks"][1]["reward"]["icon"] = "";
  Json board = Json::parse(kBoard);
  // The catalogue's chains are still known despite its own problems, so the board's names are
  // still checked against them.
  board["stackItems"][0]["chain"] = "Rock";
  // The default energyUsagePerLevel of 5 is now above maxEnergy, but only the bad maximum itself
  // is reported.
  board["energy"]["maxEnergy"] = 0;

  GameContentLoad result = Load(catalogue.dump(), board.dump());
  EXPECT_EQ(Formatted(result.errors),
            (std::vector<std::string>{
                "catalogue.json: /chains/0/entries/0/generator/maxGenerated: must be at "
                "least 1, found -1",
                "catalogue.json: /tasks/1/reward/icon: must not be empty",
                "board.json: /stackItems/0/chain: unknown chain \"Rock\"",
                "board.json: /energy/maxEnergy: must be at least 1, found 0",
            }));
}

TEST_F(GameContentTest, UnreadableFilesAreReported) {
  struct Case {
    const char* name;
    // Full texts of the two files, not changes to a valid one: these cases break the outer shape.
    std::string catalogue, board;
    std::vector<std::string> problems;
  };
  // In the second case the empty task list is reported although the chains are unusable. In the
  // third the board is put together as text, since a Json object holds each key once and could not
  // express the repeat.
  const Case cases[] = {
      // Without chains the board's items are not checked, lest each be called unknown.
      {"RootIsAList", "[]", kBoard, {"catalogue.json: /: expected an object, found an array"}},
      {"ChainsNotAList",
       R"({"chains": {}, "tasks": []})",
       kBoard,
       {"catalogue.json: /chains: expected an array, found an object",
        "catalogue.json: /tasks: no tasks with IDs 1 to 3; a new game offers tasks 1, 2 and 3"}},
      {"KeyGivenTwice",
       kCatalogue,
       R"({"rowSize": 3, "rowSize": 4, "colSize": 4, "baseStats": )" +
           Json::parse(kBoard)["baseStats"].dump() + R"(, "energy": {"maxEnergy": 20}})",
       {"board.json: /rowSize: field given twice in one object"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the files of the one before in the same folder.
    EXPECT_EQ(Formatted(Load(c.catalogue, c.board).errors), c.problems);
  }
}

TEST_F(GameContentTest, BrokenCatalogueDoesNotMakeEveryBoardItemUnknown) {
  // The text ends inside the list, so nothing can be read from it. The board and the tutorial
  // still name chains, but with none known those names are left unchecked and the single error is
  // the real cause.
  GameContentLoad result = Load(R"({"chains": [})");
  ASSERT_EQ(result.errors.size(), 1u) << ::testing::PrintToString(Formatted(result.errors));
  EXPECT_EQ(result.errors[0].file, "catalogue.json");
  EXPECT_EQ(result.errors[0].path, "");
  // Only the start is compared, as what follows the line number is the JSON library's own wording.
  EXPECT_EQ(result.errors[0].problem.rfind("not valid JSON: parse error at line 1", 0), 0u)
      << result.errors[0].problem;
}

TEST_F(GameContentTest, MissingFileNamesTheFolder) {
  // The catalogue is written alone, so each of the other seven files is missing and gets its own
  // error; a missing one does not stop the search for the next.
  Write(kCatalogueFile, kCatalogue);
  GameContentLoad result = LoadGameContent(folder.path);
  EXPECT_EQ(Formatted(result.errors),
            (std::vector<std::string>{"board.json: not found in " + folder.path.string(),
                                      "tutorial.json: not found in " + folder.path.string(),
                                      "enemies.json: not found in " + folder.path.string(),
                                      "levels.json: not found in " + folder.path.string(),
                                      "character.json: not found in " + folder.path.string(),
                                      "audio.json: not found in " + folder.path.string(),
                                      "animations.json: not found in " + folder.path.string()}));
}

// Repeated keys are content errors, yet the content keeps them as written, so the
// catalogue's own duplicate warnings still appear when a database is built from it.
TEST_F(GameContentTest, RepeatedKeysAreErrorsAndStillDrawTheCatalogueWarnings) {
  struct Case {
    const char* name;
    const char* pointer;
    const char* value;
    // The exact text logged when the database is built; for a level it begins with the chain's
    // name.
    const char* warning;
  };
  const Case cases[] = {
      {"Chain", "/chains/3/name", "\"Battery\"", "Duplicate Key"},
      {"Level", "/chains/2/entries/-", R"({"level": 1, "icon": "🔋"})", "Battery Duplicate Key"},
      {"Task", "/tasks/-",
       R"({"id": 3, "requirements": [{"chain": "Gem", "level": 1}], "reward": {"text": "A star", "icon": "⭐"}})",
       "Duplicate Key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json catalogue = Json::parse(kCatalogue);
    catalogue[Json::json_pointer(c.pointer)] = Json::parse(c.value);
    // Written without the tutorial's chains, as no tutorial is read here.
    Write(kCatalogueFile, catalogue.dump());
    std::vector<ContentError> errors;
    // Calls the catalogue reader directly, because LoadGameContent gives no content once there is
    // an error, and this test needs what was read.
    CatalogueContent read = ReadCatalogue(folder.path, errors);
    EXPECT_EQ(errors.size(), 1u) << ::testing::PrintToString(Formatted(errors));

    // Starts after the read, so only warnings from building the database are counted.
    LogCapture log;
    MergeDatabase database(read.itemDatabase, read.taskDatabase);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{c.warning});
  }
}
}  // namespace
