#pragma once
// MergeTaskDatabase: the task catalogue, every task by its ID.

#include <map>
#include <memory>
#include <vector>

#include "catalogue/merge_task_so.h"

class MergeTaskDatabase {
 public:
  std::vector<std::shared_ptr<const MergeTaskSO>> unitList;

  /// Same as List2Dict.
  void Setup() { List2Dict(); }
  /// Rebuilds the ID map; a task whose ID was seen before warns "Duplicate Key" and the
  /// first task of that ID stays.
  void List2Dict();
  /// The task of `key`, or null after the warning "<key> Key Does Not Exist".
  std::shared_ptr<const MergeTaskSO> GetUnit(int key) const;
  /// Whether there is a task of `key`; no warning either way.
  bool HasUnit(int key) const { return unitDict_.contains(key); }

 private:
  std::map<int, std::shared_ptr<const MergeTaskSO>> unitDict_;
};
