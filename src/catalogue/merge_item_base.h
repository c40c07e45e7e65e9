#pragma once
// MergeItemBase: one catalogue entry, one item kind at one level of its chain. Entries
// are shared, read-only data: items on the board, task requirements and level rewards
// all refer to the same entry object, and none of them owns or changes it.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/merge_item_component.h"

class MergeItemBase {
 public:
  /// Main picture: a colour emoji.
  std::string icon;
  /// Badges at the bottom corners; empty when the entry has none.
  std::string bottomLeftIcon;
  std::string bottomRightIcon;
  /// Category; only task matching compares it.
  std::string mergeItemType;
  /// Chain name, equal to the name of the chain that lists the entry.
  std::string mergeItemName;
  int level = 0;
  bool isRecyclable = false;
  /// Energy given when the item is recycled.
  int recycleAmount = 0;
  /// Behaviour data, applied in list order when an item receives this entry.
  std::vector<std::shared_ptr<const MergeItemComponent>> components;
  std::string primaryDescrText = "Primary Description Text";
  std::string secondaryDescrText = "Secondary Description Text";
};
