/*
 * Turns the parsed catalogue into the item and task databases and an index of chains and levels.
 * Chains are read first, collecting the references that their generator tables make; those are
 * resolved when the last chain is in, and tasks are read after that against the filled index. A
 * problem is reported and reading goes on with a fallback value or without the faulty part, so one
 * run can list many problems. Entries are shared between the item database and the index through
 * shared pointers. The index reaches the result only if a list of chains was found.
 */
#include "content/catalogue_reader.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "catalogue/character_stats.h"
#include "catalogue/merge_item_consumable_base.h"
#include "catalogue/merge_item_generator_base.h"
#include "catalogue/merge_item_limited_generator_base.h"
#include "content/task_reader.h"

namespace {
using Json = JsonReader::Json;

// How far a generator table's weights may stray from 1 before the draw is skewed.
constexpr double kWeightSumTolerance = 1e-3;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Walks catalogue.json: the chains with their entries, then the tasks that ask for them.
class CatalogueReader {
 public:
  // Keeps references, so the three arguments have to outlive this object; `index` is filled as a
  // side effect of Read.
  CatalogueReader(JsonReader& reader, CatalogueContent& content, CatalogueIndex& index)
      : reader_(reader), content_(content), index_(index) {}

  /// False when there was no list of chains to read.
  bool Read(const Json& root) {
    if (!reader_.ExpectObject(root, "/", {"chains", "tasks"})) return false;
    const Json* chains = reader_.Array(root, "/", "chains", true);
    if (chains) {
      for (size_t i = 0; i < chains->size(); ++i) ReadChain((*chains)[i], JsonReader::Child("/chains", i));
      // Tables may name chains defined after them, so they are checked once all are known.
      for (const ItemReference& reference : tableReferences_) index_.Resolve(reader_, reference);
    }
    // Tasks are read even when the chain list is missing, so their own mistakes show up in the
    // same run.
    if (const Json* tasks = reader_.Array(root, "/", "tasks", true)) {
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
    // Stays false for a nameless or repeated chain, which keeps its entries out of the index:
    // AddEntry finds the chain by name and would otherwise file a repeat's entries under the first
    // definition.
    bool indexed = false;
    if (name) {
      std::string firstPath;
      indexed = index_.AddChain(*name, path, firstPath);
      if (!indexed)
        reader_.Report(JsonReader::Child(path, "name"),
                       "chain " + Quoted(*name) + " is already defined at " + firstPath);
    }

    MergeItemUnit unit;
    unit.name = name.value_or("");
    if (const Json* entries = reader_.Array(json, path, "entries", true)) {
      std::string entriesPath = JsonReader::Child(path, "entries");
      if (entries->empty()) reader_.Report(entriesPath, "a chain needs at least one entry");
      // Covers this definition alone: two entries of level 1 inside it are reported, while a
      // repeated chain may list level 1 again without a second message.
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
          // Passes a copy of the pointer, before the move below empties `entry`; index and
          // database then share one object.
          index_.AddEntry(entry);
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
    // The fallback for a missing level lies below the range, and such an entry is dropped at the
    // end. Its generator table has by then added to tableReferences_, so those references are
    // still checked.
    std::optional<int> level =
        reader_.RequireInt(json, path, "level", NumberRange::Between(1, kMaxItemLevel));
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
      if (component) entry->components.push_back(std::move(component));
    }
    // Without a level the entry cannot be looked up; its other problems are reported.
    return level ? entry : nullptr;
  }

  std::shared_ptr<const MergeItemComponent> ReadGenerator(const Json& json, const std::string& path) {
    if (!reader_.ExpectObject(json, path, {"table", "maxGenerated", "cooldownTime", "reqEnergy"}))
      return nullptr;
    // The members are read before the required two are tested, so that one bad member does not
    // hide another. A faulty table does not stop the component, which is built with the rows that
    // could be read.
    std::vector<ItemProbPair> pairs = ReadTable(json, path);
    std::optional<int> maxGenerated = reader_.RequireInt(json, path, "maxGenerated", NumberRange::AtLeast(1));
    std::optional<float> cooldownTime =
        reader_.RequireFloat(json, path, "cooldownTime", NumberRange::AtLeast(0));
    int reqEnergy = reader_.OptionalInt(json, path, "reqEnergy", 1, NumberRange::AtLeast(0));
    if (!maxGenerated || !cooldownTime) return nullptr;
    return std::make_shared<MergeItemGeneratorBase>(std::move(pairs), *maxGenerated, *cooldownTime,
                                                    reqEnergy);
  }

  // Returns the rows that have both a reference and a weight; a bad row drops out and the others
  // stay. A reference is kept for the later check even if its weight is bad.
  std::vector<ItemProbPair> ReadTable(const Json& generator, const std::string& generatorPath) {
    std::vector<ItemProbPair> pairs;
    const Json* table = reader_.Array(generator, generatorPath, "table", true);
    if (!table) return pairs;
    std::string tablePath = JsonReader::Child(generatorPath, "table");
    if (table->empty()) {
      reader_.Report(tablePath, "a generator needs at least one item to produce");
      return pairs;
    }
    // Cleared by a row whose weight is unknown, since a sum without it would add a misleading
    // second message.
    bool allWeightsRead = true;
    // Rows of 0.8 and 0.1 sum to 0.9, which is 0.1 away from 1 and gets reported; three rows of
    // 0.3333 sum to 0.9999, only 0.0001 away, and pass.
    double weightSum = 0;
    for (size_t i = 0; i < table->size(); ++i) {
      std::string rowPath = JsonReader::Child(tablePath, i);
      const Json& row = (*table)[i];
      if (!reader_.ExpectObject(row, rowPath, {"chain", "level", "weight"})) {
        allWeightsRead = false;
        continue;
      }
      std::optional<ItemReference> reference = CatalogueIndex::ReadReference(reader_, row, rowPath);
      std::optional<float> weight = reader_.RequireFloat(row, rowPath, "weight", NumberRange::Above(0));
      if (weight)
        weightSum += *weight;
      else
        allWeightsRead = false;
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
    std::optional<int> amount = reader_.RequireInt(json, path, "amount", NumberRange::AtLeast(1));
    return amount ? std::make_shared<MergeItemConsumableBase>(*amount) : nullptr;
  }

  void ReadTask(const Json& json, const std::string& path) {
    if (!reader_.ExpectObject(json, path, {"id", "requirements", "reward"})) return;
    std::optional<int> id = reader_.RequireInt(json, path, "id", NumberRange::AtLeast(1));
    if (id) {
      // The first task with an ID claims it; a repeat leaves the stored path alone, so the message
      // can point at the first use.
      auto [it, added] = taskPaths_.try_emplace(*id, path);
      if (!added)
        reader_.Report(JsonReader::Child(path, "id"),
                       "task ID " + std::to_string(*id) + " is already used at " + it->second);
    }

    // Runs for a task without an ID too, so that its other members are checked although the task
    // is then not stored. TaskReader is given the index, which is why the chains have to be read
    // first.
    TaskReader task(reader_, index_);
    ItemRequirement requirement = task.ReadRequirements(json, path);
    std::shared_ptr<const RewardSO> reward = task.ReadReward(json, path);

    // A repeated ID stays in the list as written; the database warns about it.
    if (id)
      content_.taskDatabase.unitList.push_back(
          std::make_shared<MergeTaskSO>(*id, std::move(requirement), reward));
  }

  // Tasks are handed out as 1, 2, 3, then each next ID: a missing ID ends the offers.
  void CheckTaskOrder() {
    // The next ID that should turn up in the ascending walk. With IDs 1, 2 and 5, the 5 meets an
    // expected 3, so 3 to 4 are reported and 6 is expected next. Its 64 bits let it step past the
    // largest int without overflow.
    int64_t expected = 1;
    for (const auto& [id, path] : taskPaths_) {
      if (id > expected) ReportMissingTasks(expected, id - 1);
      expected = int64_t{id} + 1;
    }
    // Catches a list that ends early, which the loop cannot see: IDs 1 and 2 leave 3 expected, so
    // task 3 is reported, and no IDs at all give 1 to 3.
    if (expected <= 3) ReportMissingTasks(expected, 3);
  }

  void ReportMissingTasks(int64_t first, int64_t last) {
    // The start of the gap picks the explanation: IDs 1, 2, 3 and 6 leave a gap from 4 to 5, which
    // gets the one about ID order.
    std::string missing = first == last
                              ? "no task with ID " + std::to_string(first)
                              : "no tasks with IDs " + std::to_string(first) + " to " + std::to_string(last);
    reader_.Report("/tasks", missing + (first <= 3 ? "; a new game offers tasks 1, 2 and 3"
                                                   : "; tasks are offered in ID order, so none after the gap "
                                                     "would be offered"));
  }

  JsonReader& reader_;
  CatalogueContent& content_;
  CatalogueIndex& index_;
  std::vector<ItemReference> tableReferences_;
  // Maps a task ID to the path that used it first; CheckTaskOrder relies on the map's ascending
  // order.
  std::map<int, std::string> taskPaths_;
};
}  // namespace

CatalogueContent ReadCatalogue(const std::filesystem::path& folder, std::vector<ContentError>& errors) {
  CatalogueContent content;
  JsonReader reader(kCatalogueFile, errors);
  CatalogueIndex index;
  std::optional<Json> root = reader.ReadFile(folder);
  // An unreadable file skips Read through the `root` test. The index is moved out after Read has
  // returned, because the reader works on it by reference.
  if (root && CatalogueReader(reader, content, index).Read(*root)) content.index = std::move(index);
  return content;
}
