#pragma once
// MergeItemConsumable: the behaviour of an item that is used up for energy. Activating it
// plays its level's collect sound, asks the board to add its amount (the coordinator adds
// it to the energy) and removes the item. It keeps no record in Board.data.

#include "catalogue/merge_item_consumable_base.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class MergeBoard;
class MergeItem;

class MergeItemConsumable : public Component {
 public:
  /// Keeps `consumableBase` (catalogue data, which outlives the behaviour), starts the
  /// looping bounce and subscribes to the item's activation. Called once, right after the
  /// behaviour was added to an item.
  void Setup(const MergeItemConsumableBase& consumableBase);
  /// The board it works on; the first frame sets the live board.
  void SetMergeBoard(MergeBoard* board);
  /// The activation: gives the energy and removes the item.
  void ConsumeItem();

  void Start() override;

 private:
  Ref<MergeItem> mergeItem;
  const MergeItemConsumableBase* consumableBase = nullptr;
  Ref<MergeBoard> mergeBoard;
};
