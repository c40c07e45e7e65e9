#pragma once
// MergeItemConsumableBase: the data of an item that is used up for energy.
// ConsumableInfo is the argument of the board's consumableResourcesUsedEvent, which no
// consumable raises; it is kept so that event has its record.

#include <string>

#include "catalogue/merge_item_component.h"
#include "platform/core/event.h"

struct ConsumableInfo {
  std::string resourceName;
  float amount = 0;
  std::string operation;
};

class MergeItemConsumableBase : public MergeItemComponent {
 public:
  explicit MergeItemConsumableBase(int amount) : amount_(amount) {}

  /// Asks `item` for a MergeItemConsumable set up with this data.
  void AddComponent(MergeItemComponentHost& item) const override { item.AddConsumable(*this); }

  /// Raises the board's `energyAddEvent` with the energy amount, if anyone listens.
  void Consume(const Event<int>& energyAddEvent) const {
    if (energyAddEvent.HasSubscribers()) energyAddEvent.Raise(amount_);
  }

  /// Energy given when the item is used.
  int GetAmount() const { return amount_; }

 private:
  int amount_;
};
