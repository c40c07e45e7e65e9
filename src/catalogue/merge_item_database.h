#pragma once
// MergeItemDatabase: the item catalogue, every chain by name. Every item lookup in the
// game is GetUnit(name) here, then GetItemBase(level) on the chain.

#include <map>
#include <string>
#include <vector>

#include "catalogue/merge_item_unit.h"

class MergeItemDatabase {
 public:
  std::vector<MergeItemUnit> unitList;

  /// Same as List2Dict.
  void Setup() { List2Dict(); }
  /// Rebuilds the name map and every chain's level map. A chain whose name was seen
  /// before warns "Duplicate Key" and is left out, its level map unbuilt.
  void List2Dict();
  /// The chain named `key`, or null after the warning "<key> Key Does Not Exist".
  /// The pointer is valid while unitList is unchanged.
  const MergeItemUnit* GetUnit(const std::string& key) const;
  /// The chain named `key`, or null without a warning (for what only shows a chain).
  const MergeItemUnit* FindUnit(const std::string& key) const;

 private:
  // Indexes into unitList, so a copied database looks up its own chains.
  std::map<std::string, size_t> unitDict_;
};
