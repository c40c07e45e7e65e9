#pragma once
// MergeDatabase: holds the item and the task catalogue for one scene and builds their
// lookup maps as soon as it exists, so no lookup can come before the maps. The
// catalogue entries themselves are shared with every copy of the databases.

#include <utility>

#include "catalogue/merge_item_database.h"
#include "catalogue/merge_task_database.h"

class MergeDatabase {
 public:
  /// Builds the item maps, then the task maps (logging their duplicate warnings).
  MergeDatabase(MergeItemDatabase itemDatabase, MergeTaskDatabase taskDatabase)
      : itemDatabase_(std::move(itemDatabase)), taskDatabase_(std::move(taskDatabase)) {
    itemDatabase_.List2Dict();
    taskDatabase_.List2Dict();
  }

  const MergeItemDatabase& GetItemDatabase() const { return itemDatabase_; }
  const MergeTaskDatabase& GetTaskDatabase() const { return taskDatabase_; }

 private:
  MergeItemDatabase itemDatabase_;
  MergeTaskDatabase taskDatabase_;
};
