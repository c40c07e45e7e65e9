/*
 * Maps chain names to positions in unitList. Both lookups go through that map, so a chain added to
 * unitList is found only after List2Dict runs again; GetUnit adds just the warning to FindUnit.
 */
#include "catalogue/merge_item_database.h"

#include "platform/core/log.h"

void MergeItemDatabase::List2Dict() {
  unitDict_.clear();
  for (size_t i = 0; i < unitList.size(); ++i) {
    MergeItemUnit& unit = unitList[i];
    if (!unitDict_.emplace(unit.name, i).second) {
      Log::Warning("Duplicate Key");
      continue;
    }
    unit.List2Dict();
  }
}

const MergeItemUnit* MergeItemDatabase::GetUnit(const std::string& key) const {
  const MergeItemUnit* unit = FindUnit(key);
  if (!unit) Log::Warning(key + " Key Does Not Exist");
  return unit;
}

const MergeItemUnit* MergeItemDatabase::FindUnit(const std::string& key) const {
  auto it = unitDict_.find(key);
  return it == unitDict_.end() ? nullptr : &unitList[it->second];
}
