/*
 * Indexes tasks by ID and hands them out as shared pointers, so a task obtained here outlives a
 * rebuild of the map.
 */
#include "catalogue/merge_task_database.h"

#include <string>

#include "platform/core/log.h"

void MergeTaskDatabase::List2Dict() {
  // Without clearing, a second call would report the tasks as duplicates of themselves.
  unitDict_.clear();
  for (const std::shared_ptr<const MergeTaskSO>& task : unitList) {
    if (!task) continue;  // an empty slot in an authored list has nothing to index
    if (!unitDict_.emplace(task->ID, task).second) Log::Warning("Duplicate Key");
  }
}

std::shared_ptr<const MergeTaskSO> MergeTaskDatabase::GetUnit(int key) const {
  auto it = unitDict_.find(key);
  if (it == unitDict_.end()) {
    Log::Warning(std::to_string(key) + " Key Does Not Exist");
    return nullptr;
  }
  return it->second;
}
