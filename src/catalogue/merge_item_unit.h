#pragma once
// MergeItemUnit: one chain, all entries of one item name. Its level map is built by
// List2Dict; the first entry of a level wins and a repeated level is reported.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/merge_item_base.h"

class MergeItemUnit {
 public:
  /// Chain name.
  std::string name;
  /// Entries in authored order.
  std::vector<std::shared_ptr<const MergeItemBase>> list;

  /// Rebuilds the level map from `list`, warning "<mergeItemName> Duplicate Key" for a
  /// level seen before (the first entry keeps it).
  void List2Dict();
  /// The entry of `level`, or null; never warns (callers report a missing level).
  std::shared_ptr<const MergeItemBase> GetItemBase(int level) const;
  bool IsLevelAvailable(int level) const;
  /// The highest level the chain lists, 0 for an empty chain.
  int TopLevel() const;

 private:
  std::map<int, std::shared_ptr<const MergeItemBase>> dict_;
};
