#pragma once
// TaskReader: a task's body as content writes it, wherever it stands (the catalogue's
// tasks, the tutorial's one task):
//   {"requirements": [{"chain": "Crystal", "level": 2}, ...],
//    "reward": {"name": "Vigour", "text": "+10 Health", "icon": "❤️",
//               "statModifier": {"statName": "Health", "operationName": "Add",
//                                "value": 10, "priority": 0}}}
// The reward's "name", "priority" and "statModifier" are optional (without a modifier the
// reward changes no stat). A requirement listed twice asks for two items.

#include <memory>
#include <string>

#include "catalogue/merge_task_so.h"
#include "catalogue/reward_so.h"
#include "catalogue/stat_modifier.h"
#include "content/catalogue_index.h"
#include "platform/io/json_reader.h"

class TaskReader {
 public:
  /// Reads through `reader`; items are resolved in `catalogue`.
  TaskReader(JsonReader& reader, const CatalogueIndex& catalogue) : reader_(reader), catalogue_(catalogue) {}

  /// The "requirements" of the task at `path`: at least one, each a known chain and level.
  ItemRequirement ReadRequirements(const JsonReader::Json& task, const std::string& path);
  /// The "reward" member of the task at `path`, or null after reporting it missing or wrong.
  std::shared_ptr<const RewardSO> ReadReward(const JsonReader::Json& task, const std::string& path);

 private:
  StatModifier ReadStatModifier(const JsonReader::Json& json, const std::string& path);

  JsonReader& reader_;
  const CatalogueIndex& catalogue_;
};
