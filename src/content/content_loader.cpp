/*
 * Loads the catalogue and then the board into one result. CatalogueReader fills the item and task
 * databases and, beside them, an index of chains and levels; BoardReader checks the items on the
 * board and the stack against that index, which is why the order of the two matters. Both append
 * to the same error list and carry on after a problem, with a fallback value or without the faulty
 * part. The content may therefore be incomplete whenever the list is not empty, and callers have
 * to look at the errors before using it.
 */
#include "content/content_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/io/json_reader.h"
#include "catalogue/merge_item_consumable_base.h"
#include "catalogue/merge_item_generator_base.h"
#include "catalogue/merge_item_limited_generator_base.h"
#include "catalogue/stat_reward.h"

namespace {
using Json = JsonReader::Json;

// How far a generator table's weights may stray from 1 before the draw is skewed.
constexpr double kWeightSumTolerance = 1e-3;
// Bounds both sides of the grid. As a tile is made for each cell, a board has at most 100 * 100 =
// 10,000 tiles.
constexpr int kMaxGridSide = 100;

// The catalogue as the loader sees it: each chain's first definition, and each of its
// levels' first entry, with the paths where they were defined.
struct IndexedChain {
  std::string path;
  // Points at the same entry objects as the item database, so the index adds no copies of them.
  std::map<int, std::shared_ptr<const MergeItemBase>> levels;
};
using CatalogueIndex = std::map<std::string, IndexedChain>;

// An item named by chain and level at `path`.
struct ItemReference {
  // The path of the object that holds both members; messages append "chain" or "level" to it to
  // point at the wrong one.
  std::string path;
  std::string chain;
  int level = 0;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string CellText(TileCoord cell) {
  return "(" + std::to_string(cell.row) + ", " + std::to_string(cell.col) + ")";
}

// The "chain" and "level" members of an object already checked by ExpectObject.
std::optional<ItemReference> ReadReference(JsonReader& reader, const Json& json, const std::string& path) {
  // Both reads come before the test, so an object lacking both members yields two reports instead
  // of one.
  std::optional<std::string> chain = reader.RequireString(json, path, "chain");
  std::optional<int> level = reader.RequireInt(json, path, "level");
  if (!chain || !level) return std::nullopt;
  return ItemReference{path, *chain, *level};
}

// The entry a reference names, or null after reporting the unknown chain or level.
std::shared_ptr<const MergeItemBase> Resolve(JsonReader& reader, const CatalogueIndex& index,
                                             const ItemReference& reference) {
  auto chain = index.find(reference.chain);
  if (chain == index.end()) {
    reader.Report(JsonReader::Child(reference.path, "chain"), "unknown chain " + Quoted(reference.chain));
    return nullptr;
  }
  // Reached only for a known chain, so a reference gets at most one message: an unknown chain
  // hides the question of its level.
  auto entry = chain->second.levels.find(reference.level);
  if (entry == chain->second.levels.end()) {
    reader.Report(JsonReader::Child(reference.path, "level"),
                  "chain " + Quoted(reference.chain) + " has no level " + std::to_string(reference.level));
    return nullptr;
  }
  return entry->second;
}

// catalogue.json: the chains with their entries, then the tasks that ask for them.
class CatalogueReader {
 public:
  // The arguments are held by reference and must outlive the reader. Read may be called once per
  // reader, as the references and task paths it gathers are not cleared.
  CatalogueReader(JsonReader& reader, MergeContent& content, CatalogueIndex& index)
      : reader_(reader), content_(content), index_(index) {}

  /// False when there was no list of chains to read.
  bool Read(const Json& root) {
    if (!reader_.ExpectObject(root, "/", {"chains", "tasks"})) return false;
    // A missing list is remembered as null but does not end the reading: tasks are still checked,
    // and the return value tells the caller that the index cannot be used for the board. An empty
    // list does count as read.
    const Json* chains = reader_.Array(root, "/", "chains", true);
    if (chains) {
      for (size_t i = 0; i < chains->size(); ++i) ReadChain((*chains)[i], JsonReader::Child("/chains", i));
      // Tables may name chains defined after them, so they are checked once all are known.
      for (const ItemReference& reference : tableReferences_) Resolve(reader_, index_, reference);
    }
    if (const Json* tasks = reader_.Array(root, "/", "tasks", true)) {
      // Tasks follow the chains because their requirements are resolved on the spot, whereas table
      // references had to wait in a list. The order check needs the IDs of the whole list and so
      // runs last.
      for (size_t i = 0; i < tasks->size(); ++i) ReadTask((*tasks)[i], JsonReader::Child("/tasks", i));
      CheckTaskOrder();
    }
    return chains != nullptr;
  }

 private:
  void ReadChain(const Json& json, const std::string& path) {
    if (!reader_.ExpectObject(json, path, {"name", "type", "entries"})) return;
    std::optional<std::string> name = reader_.RequireString(json, path, "name");
    std::string type = reader_.OptionalString(json, path, "type", "");
    // Null means that entries are checked and listed but not indexed, which is the case for a
    // nameless chain and for a repeat. The pointer stays valid, since std::map does not move its
    // elements.
    IndexedChain* indexed = nullptr;
    if (name) {
      // try_emplace leaves an existing chain untouched, so `it` gives the first definition's path
      // for the message.
      auto [it, added] = index_.try_emplace(*name, IndexedChain{path, {}});
      if (added)
        indexed = &it->second;
      else
        reader_.Report(JsonReader::Child(path, "name"),
                       "chain " + Quoted(*name) + " is already defined at " + it->second.path);
    }

    MergeItemUnit unit;
    // A chain without a name is still read to the end, so that mistakes in its entries are
    // reported; only then is it left out of the database.
    unit.name = name.value_or("");
    if (const Json* entries = reader_.Array(json, path, "entries", true)) {
      std::string entriesPath = JsonReader::Child(path, "entries");
      if (entries->empty()) reader_.Report(entriesPath, "a chain needs at least one entry");
      // Built afresh for each definition. In a chain with levels 1, 2 and 2, the third entry is
      // reported with the path of the second, stays in the unit's list and does not reach the
      // index.
      std::map<int, std::string> levelPaths;
      for (size_t i = 0; i < entries->size(); ++i) {
        std::string entryPath = JsonReader::Child(entriesPath, i);
        std::shared_ptr<const MergeItemBase> entry = ReadEntry((*entries)[i], entryPath, unit.name, type);
        if (!entry) continue;
        auto [it, added] = levelPaths.try_emplace(entry->level, entryPath);
        if (!added) {
          reader_.Report(JsonReader::Child(entryPath, "level"),
                         "level " + std::to_string(entry->level) + " is already defined at " + it->second);
        } else if (indexed) {
          // Copies the pointer, so it has to come before the move below, which leaves `entry`
          // null.
          indexed->levels.emplace(entry->level, entry);
        }
        unit.list.push_back(std::move(entry));
      }
    }
    // A repeated chain stays in the list as written; the database warns about it.
    if (name) content_.itemDatabase.unitList.push_back(std::move(unit));
  }

  std::shared_ptr<const MergeItemBase> ReadEntry(const Json& json, const std::string& path,
                                                 const std::string& chainName, const std::string& type) {
    if (!reader_.ExpectObject(
            json, path,
            {"level", "icon", "bottomLeftIcon", "bottomRightIcon", "isRecyclable", "recycleAmount",
             "primaryDescrText", "secondaryDescrText", "generator", "chest", "consumable"}))
      return nullptr;
    auto entry = std::make_shared<MergeItemBase>();
    std::optional<int> level = reader_.RequireInt(json, path, "level");
    // The fallback only fills the field while the remaining members are checked; without a level
    // the entry is discarded at the end.
    entry->level = level.value_or(0);
    entry->icon = reader_.RequireString(json, path, "icon").value_or("");
    entry->bottomLeftIcon = reader_.OptionalString(json, path, "bottomLeftIcon", "");
    entry->bottomRightIcon = reader_.OptionalString(json, path, "bottomRightIcon", "");
    entry->mergeItemType = type;
    entry->mergeItemName = chainName;
    entry->isRecyclable = reader_.OptionalBool(json, path, "isRecyclable", false);
    entry->recycleAmount = reader_.OptionalInt(json, path, "recycleAmount", 0, NumberRange::AtLeast(0));
    entry->primaryDescrText = reader_.OptionalString(json, path, "primaryDescrText", entry->primaryDescrText);
    entry->secondaryDescrText =
        reader_.OptionalString(json, path, "secondaryDescrText", entry->secondaryDescrText);
    // Behaviours keep the order in which the entry lists them.
    for (const auto& member : json.items()) {
      std::string memberPath = JsonReader::Child(path, member.key());
      std::shared_ptr<const MergeItemComponent> component;
      if (member.key() == "generator")
        component = ReadGenerator(member.value(), memberPath);
      else if (member.key() == "chest")
        component = ReadChest(member.value(), memberPath);
      else if (member.key() == "consumable")
        component = ReadConsumable(member.value(), memberPath);
      // A behaviour that could not be read is left out, and the entry is kept with the others.
      if (component) entry->components.push_back(std::move(component));
    }
    // Without a level the entry cannot be looked up; its other problems are reported.
    return level ? entry : nullptr;
  }

  std::shared_ptr<const MergeItemComponent> ReadGenerator(const Json& json, const std::string& path) {
    if (!reader_.ExpectObject(json, path, {"table", "maxGenerated", "cooldownTime", "reqEnergy"}))
      return nullptr;
    // Reading the table comes before the tests of the other members, so its references and weights
    // are checked even when the generator is then refused for a bad maxGenerated or cooldownTime.
    std::vector<ItemProbPair> pairs = ReadTable(json, path);
    std::optional<int> maxGenerated = reader_.RequireInt(json, path, "maxGenerated", NumberRange::AtLeast(1));
    std::optional<float> cooldownTime =
        reader_.RequireFloat(json, path, "cooldownTime", NumberRange::AtLeast(0));
    int reqEnergy = reader_.OptionalInt(json, path, "reqEnergy", 1, NumberRange::AtLeast(0));
    if (!maxGenerated || !cooldownTime) return nullptr;
    return std::make_shared<MergeItemGeneratorBase>(std::move(pairs), *maxGenerated, *cooldownTime,
                                                    reqEnergy);
  }

  // An empty result can mean a missing table, an empty one or one without a usable row; the
  // generator is built in these cases too, and the problem is found in the error list.
  std::vector<ItemProbPair> ReadTable(const Json& generator, const std::string& generatorPath) {
    std::vector<ItemProbPair> pairs;
    const Json* table = reader_.Array(generator, generatorPath, "table", true);
    if (!table) return pairs;
    std::string tablePath = JsonReader::Child(generatorPath, "table");
    if (table->empty()) {
      reader_.Report(tablePath, "a generator needs at least one item to produce");
      return pairs;
    }
    // The sum is judged only if no row lost its weight. Otherwise a table of 0.5 and an unreadable
    // weight would also be blamed for summing to 0.5.
    bool allWeightsRead = true;
    // Added up in double, so rounding stays far below the tolerance: 0.8 and 0.2 pass, while 0.8
    // and 0.25 give 1.05 and are reported.
    double weightSum = 0;
    for (size_t i = 0; i < table->size(); ++i) {
      std::string rowPath = JsonReader::Child(tablePath, i);
      const Json& row = (*table)[i];
      if (!reader_.ExpectObject(row, rowPath, {"chain", "level", "weight"})) {
        allWeightsRead = false;
        continue;
      }
      std::optional<ItemReference> reference = ReadReference(reader_, row, rowPath);
      std::optional<float> weight = reader_.RequireFloat(row, rowPath, "weight", NumberRange::Above(0));
      if (weight)
        weightSum += *weight;
      else
        allWeightsRead = false;
      // Kept apart from `pairs`, because a row with a bad weight still names an item worth
      // checking.
      if (reference) tableReferences_.push_back(*reference);
      if (reference && weight) pairs.push_back({reference->chain, reference->level, *weight});
    }
    // The draw walks the rows with a number from 0 to 1.01: a sum below 1 hands the rest
    // to the first row, and rows beyond 1.01 are never drawn.
    if (allWeightsRead && std::fabs(weightSum - 1) > kWeightSumTolerance)
      reader_.Report(tablePath, "weights sum to " + JsonReader::FormatNumber(weightSum) + ", not 1");
    return pairs;
  }

  std::shared_ptr<const MergeItemComponent> ReadChest(const Json& json, const std::string& path) {
    if (!reader_.ExpectObject(json, path, {})) return nullptr;
    return std::make_shared<MergeItemLimitedGeneratorBase>();
  }

  std::shared_ptr<const MergeItemComponent> ReadConsumable(const Json& json, const std::string& path) {
    if (!reader_.ExpectObject(json, path, {"amount"})) return nullptr;
    // An amount of 0 is refused, and without an amount there is no component.
    std::optional<int> amount = reader_.RequireInt(json, path, "amount", NumberRange::AtLeast(1));
    return amount ? std::make_shared<MergeItemConsumableBase>(*amount) : nullptr;
  }

  void ReadTask(const Json& json, const std::string& path) {
    if (!reader_.ExpectObject(json, path, {"id", "requirements", "reward"})) return;
    std::optional<int> id = reader_.RequireInt(json, path, "id", NumberRange::AtLeast(1));
    if (id) {
      // A repeated ID does not replace the stored path, and it takes up one slot in the order
      // check however often it occurs.
      auto [it, added] = taskPaths_.try_emplace(*id, path);
      if (!added)
        reader_.Report(JsonReader::Child(path, "id"),
                       "task ID " + std::to_string(*id) + " is already used at " + it->second);
    }

    ItemRequirement requirement;
    if (const Json* items = reader_.Array(json, path, "requirements", true)) {
      std::string itemsPath = JsonReader::Child(path, "requirements");
      if (items->empty()) reader_.Report(itemsPath, "a task needs at least one required item");
      // Requirements that cannot be read or resolved are skipped, so requiredItems may end up
      // shorter than the written list. The same item listed twice resolves to the same entry and
      // is pushed twice.
      for (size_t i = 0; i < items->size(); ++i) {
        std::string itemPath = JsonReader::Child(itemsPath, i);
        if (!reader_.ExpectObject((*items)[i], itemPath, {"chain", "level"})) continue;
        std::optional<ItemReference> reference = ReadReference(reader_, (*items)[i], itemPath);
        if (!reference) continue;
        if (std::shared_ptr<const MergeItemBase> entry = Resolve(reader_, index_, *reference))
          requirement.requiredItems.push_back(std::move(entry));
      }
    }

    // Stays null when the member is missing or is not an object; the task is then stored with a
    // null reward, next to the error that was reported.
    std::shared_ptr<const RewardSO> reward;
    std::string rewardPath = JsonReader::Child(path, "reward");
    if (const Json* rewardJson = reader_.RequireMember(json, path, "reward"))
      reward = ReadReward(*rewardJson, rewardPath);

    // A repeated ID stays in the list as written; the database warns about it.
    if (id)
      content_.taskDatabase.unitList.push_back(
          std::make_shared<MergeTaskSO>(*id, std::move(requirement), reward));
  }

  // Picks the reward's type by the presence of "statModifier" alone. A malformed modifier still
  // gives a StatReward, with whatever part of the modifier could be read.
  std::shared_ptr<const RewardSO> ReadReward(const Json& json, const std::string& path) {
    if (!reader_.ExpectObject(json, path, {"name", "text", "icon", "statModifier"})) return nullptr;
    std::shared_ptr<RewardSO> reward;
    if (const Json* modifier = JsonReader::Member(json, "statModifier")) {
      // Held by its own type until the modifier is set, because `reward` points to the base class,
      // which the code below uses for the members both kinds share.
      auto statReward = std::make_shared<StatReward>();
      statReward->statModifier = ReadStatModifier(*modifier, JsonReader::Child(path, "statModifier"));
      reward = std::move(statReward);
    } else {
      reward = std::make_shared<RewardSO>();
    }
    reward->rewardName = reader_.OptionalString(json, path, "name", reward->rewardName);
    reward->rewardText = reader_.RequireString(json, path, "text").value_or("");
    reward->rewardIcon = reader_.RequireString(json, path, "icon").value_or("");
    return reward;
  }

  StatModifier ReadStatModifier(const Json& json, const std::string& path) {
    StatModifier modifier;
    if (!reader_.ExpectObject(json, path, {"statName", "operationName", "value", "priority"}))
      return modifier;
    if (std::optional<std::string> stat = reader_.RequireString(json, path, "statName")) {
      // The text is stored as written even if the stat is unknown; the check only reports it.
      modifier.statName = *stat;
      if (!ParseStatKind(*stat))
        reader_.Report(JsonReader::Child(path, "statName"),
                       "unknown stat " + Quoted(*stat) +
                           "; expected Health, MeleeDamage, BlasterDamage, Ammo or AttackSpeed");
    }
    // Stays empty for a missing or unknown operation. Comparing an empty optional with Divide
    // gives false, so the check on the value below needs no extra test.
    std::optional<StatOperation> operation;
    if (std::optional<std::string> name = reader_.RequireString(json, path, "operationName")) {
      modifier.operationName = *name;
      operation = ParseStatOperation(*name);
      if (!operation)
        reader_.Report(JsonReader::Child(path, "operationName"),
                       "unknown operation " + Quoted(*name) + "; expected Add, Subtract, Multiply or Divide");
    }
    // Kept as an optional beside the stored 0, so that a missing value is not also reported as a
    // division by 0.
    std::optional<float> value = reader_.RequireFloat(json, path, "value");
    modifier.value = value.value_or(0);
    if (value && *value == 0 && operation == StatOperation::Divide)
      reader_.Report(JsonReader::Child(path, "value"), "dividing by 0 would set the stat to 0");
    modifier.priority = reader_.OptionalInt(json, path, "priority", 0);
    return modifier;
  }

  // Tasks are handed out as 1, 2, 3, then each next ID: a missing ID ends the offers.
  void CheckTaskOrder() {
    // Moves one past the ID just seen. With IDs 2 and 3, the 2 meets an expected 1, so task 1 is
    // reported; then 3 follows on and 4 is expected. The sum is made in 64 bits, as the largest
    // int plus one would overflow.
    int64_t expected = 1;
    for (const auto& [id, path] : taskPaths_) {
      if (id > expected) ReportMissingTasks(expected, id - 1);
      expected = int64_t{id} + 1;
    }
    // The loop reports gaps before an ID it meets, so missing IDs at the end are left to this
    // test. With only task 1, expected is 2 and tasks 2 to 3 are reported; IDs beyond 3 are not
    // demanded.
    if (expected <= 3) ReportMissingTasks(expected, 3);
  }

  // Both ends are inclusive. One ID gets the singular wording, and a gap that starts at 3 or below
  // gets the new-game explanation even if it reaches further.
  void ReportMissingTasks(int64_t first, int64_t last) {
    std::string missing = first == last
                              ? "no task with ID " + std::to_string(first)
                              : "no tasks with IDs " + std::to_string(first) + " to " + std::to_string(last);
    reader_.Report("/tasks", missing + (first <= 3 ? "; a new game offers tasks 1, 2 and 3"
                                                   : "; tasks are offered in ID order, so none after the gap "
                                                     "would be offered"));
  }

  JsonReader& reader_;
  MergeContent& content_;
  CatalogueIndex& index_;
  // Filled by ReadTable and worked off once in Read, in the order in which the tables name the
  // items.
  std::vector<ItemReference> tableReferences_;
  // Sorted by ID, so tasks may be written in a different order without upsetting the check.
  std::map<int, std::string> taskPaths_;
};

// board.json: the grid, its starting lists and the tuning kept beside the board.
class BoardReader {
 public:
  // `catalogue` is null when catalogue.json had no chains to read, so that items are
  // not all reported as unknown.
  BoardReader(JsonReader& reader, BoardContent& board, const CatalogueIndex* catalogue)
      : reader_(reader), board_(board), catalogue_(catalogue) {}

  // The sizes have to be read first, since the cell checks compare against them. The lists, stats
  // and energy follow independently of each other, so a failure in one leaves the rest to be read.
  void Read(const Json& root) {
    if (!reader_.ExpectObject(root, "/",
                              {"rowSize", "colSize", "removeOnlyCells", "unlockedTiles", "halfLockedTiles",
                               "boardItems", "stackItems", "baseStats", "energy"}))
      return;
    std::optional<int> rowSize =
        reader_.RequireInt(root, "/", "rowSize", NumberRange::Between(1, kMaxGridSide));
    std::optional<int> colSize =
        reader_.RequireInt(root, "/", "colSize", NumberRange::Between(1, kMaxGridSide));
    // Both sides are needed. With one missing, cells are still read but not compared with the
    // grid, and no tiles are made; comparing with the fallback 0 would report each cell as
    // outside.
    gridKnown_ = rowSize && colSize;
    board_.rowSize = rowSize.value_or(0);
    board_.colSize = colSize.value_or(0);

    std::vector<TileCoord> removeOnly = ReadCells(root, "removeOnlyCells");
    if (gridKnown_) {
      // Tiles are appended row by row: on a grid of 9 rows and 7 columns, cell (3, 4) lands at
      // index 3 * 7 + 4 = 25, and there are 63 tiles.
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
    ReadBaseStats(root);
    ReadEnergy(root);
  }

 private:
  // Returns the usable cells in written order without duplicates. A missing list is allowed and
  // gives an empty result.
  std::vector<TileCoord> ReadCells(const Json& root, const char* key) {
    std::vector<TileCoord> cells;
    // Maps a cell to the path that listed it first, for the message about a repeat; a cell that
    // failed ReadCell does not enter it.
    std::map<std::pair<int, int>, std::string> seen;
    const Json* list = reader_.Array(root, "/", key, false);
    if (!list) return cells;
    std::string listPath = JsonReader::Child("/", key);
    for (size_t i = 0; i < list->size(); ++i) {
      std::string cellPath = JsonReader::Child(listPath, i);
      if (!reader_.ExpectObject((*list)[i], cellPath, {"row", "col"})) continue;
      std::optional<TileCoord> cell = ReadCell((*list)[i], cellPath);
      if (!cell) continue;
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
    // Collects the verdict of both range checks instead of returning at the first, so a cell wrong
    // in row and column gets two messages.
    bool inside = true;
    // Indices start at 0, so with 9 rows the accepted ones are 0 to 8, and row 9 is the first one
    // outside.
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
    const Json* list = reader_.Array(root, "/", "boardItems", false);
    if (!list) return;
    // Covers board items among themselves. The second item on a cell is dropped and the first one
    // stays.
    std::map<std::pair<int, int>, std::string> occupied;
    for (size_t i = 0; i < list->size(); ++i) {
      std::string itemPath = JsonReader::Child("/boardItems", i);
      const Json& json = (*list)[i];
      if (!reader_.ExpectObject(json, itemPath, {"row", "col", "chain", "level"})) continue;
      // Cell and item are both read before either is tested. An item that fails here does not
      // claim its cell, so a later valid one at the same place is accepted.
      std::optional<TileCoord> cell = ReadCell(json, itemPath);
      std::optional<ItemReference> item = ReadItem(json, itemPath);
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
    const Json* list = reader_.Array(root, "/", "stackItems", false);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      std::string itemPath = JsonReader::Child("/stackItems", i);
      if (!reader_.ExpectObject((*list)[i], itemPath, {"chain", "level"})) continue;
      // Stack items reuse the board item's type, with row and column filled with 0 because they
      // have no cell. Repeats are kept, as the same item may be stacked more than once.
      if (std::optional<ItemReference> item = ReadItem((*list)[i], itemPath))
        board_.stackItems.push_back({0, 0, item->chain, item->level});
    }
  }

  // A chain and level that the catalogue has.
  std::optional<ItemReference> ReadItem(const Json& json, const std::string& path) {
    std::optional<ItemReference> item = ReadReference(reader_, json, path);
    // Resolve is called for its check and its message; the entry found is not kept. A null
    // catalogue skips this and accepts the name as written.
    if (item && catalogue_ && !Resolve(reader_, *catalogue_, *item)) return std::nullopt;
    return item;
  }

  void ReadBaseStats(const Json& root) {
    const std::string path = "/baseStats";
    const Json* stats = reader_.RequireMember(root, "/", "baseStats");
    if (!stats || !reader_.ExpectObject(*stats, path,
                                        {"maxHealth", "movementSpeed", "blasterCapacity", "meleeDamage",
                                         "blasterDamage", "attackSpeed"}))
      return;
    // A missing section returns above and leaves the stats as constructed, while a bad member is
    // stored as 0. Speeds and health must be above 0; capacity and the two damages may be 0.
    CharacterStats& base = board_.baseStats;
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
    const std::string path = "/energy";
    const Json* energy = reader_.RequireMember(root, "/", "energy");
    if (!energy ||
        !reader_.ExpectObject(*energy, path, {"maxEnergy", "restoreDuration", "energyUsagePerLevel"}))
      return;
    EnergySettings& settings = board_.energy;
    // Kept as an optional for the comparison at the end: against the fallback 0, a usage of 5
    // would be reported as too high although maxEnergy is the real problem.
    std::optional<int> maxEnergy = reader_.RequireInt(*energy, path, "maxEnergy", NumberRange::AtLeast(1));
    settings.maxEnergy = maxEnergy.value_or(0);
    settings.restoreDuration = reader_.OptionalInt(*energy, path, "restoreDuration", settings.restoreDuration,
                                                   NumberRange::AtLeast(1));
    // Left out, it keeps the setting's default, which is then compared as well: a maxEnergy of 3
    // with the default of 5 is reported. Equal values pass, so 50 with 50 is accepted and 51 is
    // not.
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
  // Set once by Read before a cell is looked at; ReadCell depends on it to know whether
  // board_.rowSize and board_.colSize are real.
  bool gridKnown_ = false;
};
}  // namespace

ContentLoadResult ContentLoader::Load(const std::filesystem::path& folder) {
  ContentLoadResult result;
  // Lives until Load returns, which covers the BoardReader that points to it. The entries
  // themselves survive it, as the databases share ownership.
  CatalogueIndex index;

  JsonReader catalogueFile(kCatalogueFile, result.errors);
  std::optional<Json> catalogue = catalogueFile.ReadFile(folder);
  // An unreadable file stops at the first operand, so Read is not given an empty optional.
  bool chainsRead = catalogue && CatalogueReader(catalogueFile, result.content, index).Read(*catalogue);

  JsonReader boardFile(kBoardFile, result.errors);
  // The board is read even if the catalogue failed, so that both files' problems arrive together,
  // the catalogue's first.
  if (std::optional<Json> board = boardFile.ReadFile(folder))
    BoardReader(boardFile, result.content.board, chainsRead ? &index : nullptr).Read(*board);
  return result;
}
