#pragma once
// MergeTaskSystemTutorial: the merge tutorial's task system. It offers one fixed task and
// keeps no file; completing it works as in the merge screen (card, fly-in, coordinator,
// reports), and no task follows it.

#include <memory>

#include "catalogue/merge_task_so.h"
#include "tasks/merge_task_system.h"

class MergeTaskSystemTutorial : public MergeTaskSystem {
 public:
  /// Editor wiring: the one task on offer.
  std::shared_ptr<const MergeTaskSO> tutorialTask;

  /// Nothing: the tutorial's tasks are never read back.
  void LoadSystem() override {}
  /// Nothing: the tutorial's tasks are never stored.
  void SaveSystem() override {}

 protected:
  /// Nothing: there is no file to name.
  void AwakeSetup() override {}
  /// Offers tutorialTask.
  void StartSetup() override;
};
