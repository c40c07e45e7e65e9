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
  auto it = unitDict_.find(key);
  if (it == unitDict_.end()) {
    Log::Warning(key + " Key Does Not Exist");
    return nullptr;
  }
  return &unitList[it->second];
}
