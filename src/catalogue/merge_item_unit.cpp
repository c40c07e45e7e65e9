/*
 * Indexes a chain's entries by level; the lookups read only that map, so entries added to list
 * count only after List2Dict runs.
 */
#include "catalogue/merge_item_unit.h"

#include "platform/core/log.h"

void MergeItemUnit::List2Dict() {
  dict_.clear();
  for (const std::shared_ptr<const MergeItemBase>& entry : list) {
    if (!entry) continue;  // an empty slot in an authored list has nothing to index
    if (!dict_.emplace(entry->level, entry).second) Log::Warning(entry->mergeItemName + " Duplicate Key");
  }
}

std::shared_ptr<const MergeItemBase> MergeItemUnit::GetItemBase(int level) const {
  auto it = dict_.find(level);
  return it == dict_.end() ? nullptr : it->second;
}

bool MergeItemUnit::IsLevelAvailable(int level) const { return dict_.contains(level); }

// The map is sorted by level, so its last key is the highest.
int MergeItemUnit::TopLevel() const { return dict_.empty() ? 0 : dict_.rbegin()->first; }
