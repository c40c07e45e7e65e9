#pragma once
// MergeSystem: the merge mode's coordinator. It holds no rules of its own, only the wiring:
// after every change on the board (a merge, a drag, a drop, a new item, a new or completed
// task) it checks each task on offer against the board, writing back which requirements
// the board holds, and refreshes the cards and the item highlights; it takes the items off
// the board when a task is handed in; it collects the rewards of completed tasks, in the
// order received (the stats are computed from them); it recycles the selected item for
// energy; and when a battle level is won it puts the level's reward items and chests into
// the item stack. It also reads the merge-tutorial flag from stored settings.
//
// Everything is subscribed when the component wakes and never unsubscribed. On its first
// frame it loads the task system, whose replay of the completed tasks brings back every
// saved reward, and checks the tasks at once and again 1 s later.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/reward_so.h"
#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/state_reporter.h"
#include "tasks/active_task.h"
#include "tasks/level_manager_base.h"
#include "tasks/merge_task_system.h"

/// What a recycle took off the board, so that it can be put back.
struct RecycledItem {
  std::string name;
  int level = 0;
  int row = -1;
  int col = -1;
  /// The energy it gave.
  int energy = 0;
};

class MergeSystem : public Component, public StateReporter {
 public:
  static constexpr std::string_view kMergeTutorialKey = "MergeTutorial";
  /// Seconds after the first frame's task check until the second one.
  static constexpr double kRecheckDelay = 1;

  /// After each reward added to activeRewards.
  Event<> RewardAddedEvent;
  /// After a recycle has been saved.
  Event<const RecycledItem&> ItemRecycledEvent;

  // Editor wiring, set by the scene builder before the component wakes.
  Ref<MergeBoard> board;
  Ref<MergeTaskSystem> taskSystem;
  Ref<MergeInput> mergeInput;
  Ref<EnergyManager> energyManager;
  /// Optional; the scene's level manager is looked up when this is not set.
  Ref<LevelManagerBase> levelManager;

  /// The rewards of every task completed so far, in the order received; only appended to.
  std::vector<std::shared_ptr<const RewardSO>> activeRewards;
  /// 1 once the merge tutorial has been finished.
  int tutorialCompleted = 0;

  /// Checks every task on offer against the board, refreshes the cards and highlights the
  /// wanted items.
  void UpdateSystem();
  /// A task was completed (or replayed on load): its reward is added.
  void TaskCompletedHandler(const ActiveTask& task);
  /// Appends `reward` and raises RewardAddedEvent; a missing one warns "Reward Not Found".
  void AddReward(std::shared_ptr<const RewardSO> reward);
  /// The player hands `task` in: its items leave the board and fly to its card.
  void TaskCompleteFulfillEvent(const ActiveTask& task);
  void UpdateItemsInBoard();
  void BoardEnergyAddHandler(int amount);
  /// Destroys the item selected in the input and adds its recycle amount to the energy.
  void RecycleSelectedItem();
  /// A won level's reward items, then its chests (filled with their items), go onto the
  /// stack; nothing for level 0.
  void LevelCompletedHandler();

  const std::vector<std::shared_ptr<const RewardSO>>& GetActiveRewards() const { return activeRewards; }

  /// "rewards": the names of the collected rewards, in order.
  void ReportState(Json& state) const override;

  void Awake() override;
  void Start() override;
};
