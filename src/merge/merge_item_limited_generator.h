#pragma once
// MergeItemLimitedGenerator: the behaviour of a chest. It hands out a finite list of
// items, next first, one per activation and for free, and removes its item after the last
// one. The list comes from the battle level that awarded the chest (FillItems) or from the
// item's record in Board.data; a chest that has neither only bounces.

#include <optional>
#include <vector>

#include "catalogue/merge_item_limited_generator_base.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class MergeBoard;
class MergeItem;

class MergeItemLimitedGenerator : public Component {
 public:
  /// Subscribes to the item. Called once, right after the behaviour was added to an item.
  void Setup();
  /// The board it works on; the first frame sets the live board.
  void SetMergeBoard(MergeBoard* board);
  /// The chest will give `items`, first entry first. The chest keeps its own copy, so
  /// opening it leaves the level's chest definition whole.
  void FillItems(std::vector<LimitedGeneratorItem> items);

  /// The activation: gives the next item, or removes the chest once nothing is left.
  void GenerateItem();
  /// Only notes that no record was found; the chest keeps its current list.
  void FirstTimeSetup();
  /// Appends this chest's record (the items still to give) to the item's record.
  void SaveHandler();
  /// Takes the list from the item's first chest record.
  void LoadHandler();

  /// The items still to give, next first; none until the chest is filled or loaded.
  const std::optional<std::vector<LimitedGeneratorItem>>& GetItems() const { return items; }

  void Start() override;

 private:
  /// Frees the chest's tile, removes the chest and saves the board without it.
  void RemoveChest();

  std::optional<std::vector<LimitedGeneratorItem>> items;
  Ref<MergeItem> mergeItem;
  Ref<MergeBoard> mergeBoard;
};
