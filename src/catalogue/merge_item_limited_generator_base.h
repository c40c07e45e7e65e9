#pragma once
// MergeItemLimitedGeneratorBase: marks a catalogue entry as a chest. The chest's items
// are not catalogue data: a won battle level fills the chest with its own list.
// LimitedGeneratorItem is one item a chest still has to give.

#include <string>

#include "catalogue/merge_item_component.h"

struct LimitedGeneratorItem {
  /// Chain name.
  std::string name;
  int level = 0;

  friend bool operator==(const LimitedGeneratorItem&, const LimitedGeneratorItem&) = default;
};

class MergeItemLimitedGeneratorBase : public MergeItemComponent {
 public:
  /// Asks `item` for a MergeItemLimitedGenerator.
  void AddComponent(MergeItemComponentHost& item) const override { item.AddLimitedGenerator(*this); }
};
