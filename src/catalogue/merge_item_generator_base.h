#pragma once
// MergeItemGeneratorBase: the data of a generator item. Its table lists what it can
// produce, each with a weight in the draw; after maxGenerated productions it cools down
// for cooldownTime seconds of wall-clock time. ItemProbPair is one row of the table.

#include <string>
#include <utility>
#include <vector>

#include "catalogue/merge_item_component.h"

struct ItemProbPair {
  /// Chain name of the produced item.
  std::string name;
  int level = 0;
  /// Weight in the generator's draw; a table's weights sum to 1.
  float prob = 0;
};

class MergeItemGeneratorBase : public MergeItemComponent {
 public:
  MergeItemGeneratorBase(std::vector<ItemProbPair> itemProbPairs, int maxGenerated, float cooldownTime,
                         int reqEnergy = 1)
      : itemProbPairs_(std::move(itemProbPairs)),
        maxGenerated_(maxGenerated),
        cooldownTime_(cooldownTime),
        reqEnergy_(reqEnergy) {}

  /// Asks `item` for a MergeItemGenerator set up from this data.
  void AddComponent(MergeItemComponentHost& item) const override { item.AddGenerator(*this); }

  const std::vector<ItemProbPair>& GetItemProbPairs() const { return itemProbPairs_; }
  /// Productions before a cooldown.
  int GetMaxGenerated() const { return maxGenerated_; }
  /// Length of a cooldown, in seconds.
  float GetCooldownTime() const { return cooldownTime_; }
  /// Energy spent per produced item.
  int GetReqEnergy() const { return reqEnergy_; }

 private:
  std::vector<ItemProbPair> itemProbPairs_;
  int maxGenerated_;
  float cooldownTime_;
  int reqEnergy_;
};
