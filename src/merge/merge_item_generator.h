#pragma once
// MergeItemGenerator: the behaviour of a generator item. Each activation spends energy to
// produce an item drawn by weight from its table and sends it to the first empty open tile;
// after maxGenerated productions it cools down for cooldownTime seconds. The cooldown is
// measured on the wall clock, so it runs on while the game is closed or the item waits in
// the stack, and its state survives in the item's record of Board.data.
//
// The catalogue's MergeItemGeneratorBase adds it to an item and calls Setup once; it then
// lives until the item changes entry or is destroyed.

#include <string>
#include <vector>

#include "catalogue/merge_item_generator_base.h"
#include "platform/core/component.h"
#include "platform/io/date_time.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class MergeBoard;
class MergeItem;

class MergeItemGenerator : public Component {
 public:
  /// Real seconds between two looks at the cooldown.
  static constexpr double kCooldownCheckInterval = 0.1;
  /// The draw is uniform over [0, kDrawCeiling], a little above the weights' sum of 1.
  static constexpr float kDrawCeiling = 1.01f;

  /// The pair the weighted walk picks for the draw `r`: the first whose weight is not
  /// below what is left of `r` after the weights before it; the first pair when none is.
  /// Null for an empty table.
  static const ItemProbPair* PickPair(const std::vector<ItemProbPair>& itemProbPairs, float r);

  /// Takes the table and numbers, subscribes to the item and starts fresh. Called once,
  /// right after the behaviour was added to an item.
  void Setup(const std::vector<ItemProbPair>& itemProbPairs, int maxGenerated, float cooldownTime,
             int reqEnergy);
  /// The board it works on; the first frame sets the live board.
  void SetMergeBoard(MergeBoard* board);

  /// The activation: produces one item when ready and the energy suffices, starts the
  /// cooldown when the cycle is used up; saves the board in every case.
  void GenerateItem();
  /// Fresh state: a full cycle, not cooling down, the cooldown display hidden.
  void FirstTimeSetup();
  void Refill() { remainingItems = maxGenerated; }
  void CooldownStart();
  void CooldownEnd();
  /// Appends this generator's record to the item's record being built.
  void SaveHandler();
  /// Restores the state from the item's first generator record, or starts fresh.
  void LoadHandler();
  /// Every kCooldownCheckInterval real seconds: ends a cooldown that is over and updates
  /// the cooldown fill.
  Routine CooldownRoutine();

  const std::vector<ItemProbPair>& GetItemProbPairs() const { return itemProbPairs; }
  int GetMaxGenerated() const { return maxGenerated; }
  int GetRemainingItems() const { return remainingItems; }
  float GetCooldownTime() const { return cooldownTime; }
  int GetReqEnergy() const { return reqEnergy; }
  bool IsOnCooldown() const { return isOnCooldown; }
  /// Local time the current cooldown began (or the fresh state was made).
  DateTime GetCooldownStartTime() const { return cooldownStartTime; }
  /// Seconds until a running cooldown is over on the wall clock; 0 when not cooling down.
  double SecondsUntilReady() const;
  /// What the player needs to know: "Ready in m:ss" while cooling down, else how many
  /// productions are left ("5 of 8 left before cooldown"). Taken at the last cooldown
  /// check, so it always agrees with the item's own display.
  const std::string& StateText() const { return stateText_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The enable hook: restarts the cooldown watch and shows the generator effect.
  void RestartCooldownWatch();
  /// Seconds since cooldownStartTime on the wall clock.
  double SecondsSinceCooldownStart() const;
  void UpdateCooldownFill();
  /// Puts the productions left, or the time until ready, on the item.
  void ShowState();
  void SaveBoard();

  Ref<MergeItem> mergeItem;
  std::vector<ItemProbPair> itemProbPairs;
  int maxGenerated = 0;
  int remainingItems = 0;
  float cooldownTime = 0;
  int reqEnergy = 0;
  Ref<MergeBoard> mergeBoard;
  bool isOnCooldown = false;
  DateTime cooldownStartTime;
  RoutineHandle cooldownRoutine;
  std::string stateText_;
};
