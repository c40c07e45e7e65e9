#pragma once
// ActiveTask: a catalogue task on offer in one card slot. taskID is the slot key (0, 1,
// 2, ...), not the catalogue ID; fulfilledReqs has one flag per required item, in
// requirement order, true while the board holds that item.

#include <memory>
#include <utility>
#include <vector>

#include "catalogue/merge_task_so.h"

struct ActiveTask {
  ActiveTask() = default;
  ActiveTask(int taskID, std::shared_ptr<const MergeTaskSO> taskSO)
      : taskID(taskID),
        taskSO(std::move(taskSO)),
        fulfilledReqs(this->taskSO ? this->taskSO->GetRequirements().requiredItems.size() : 0, false) {}

  int taskID = 0;
  std::shared_ptr<const MergeTaskSO> taskSO;
  std::vector<bool> fulfilledReqs;
};
