/*
 * Connects the board, the input, the task system, the energy and the level manager through events
 * subscribed in Awake. Changes to the board or the task list lead to UpdateSystem, which matches
 * requirements against the board. A hand-in takes two steps: TaskCompleteFulfillEvent passes the
 * items to the task system, and the reward follows only when taskCompletedEvent reaches
 * TaskCompletedHandler. Recycling and level rewards change the board directly and save it
 * themselves.
 */
#include "tasks/merge_system.h"

#include <utility>

#include "merge/merge_item_limited_generator.h"
#include "merge/tile.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/save_change.h"
#include "platform/io/settings.h"

void MergeSystem::Awake() {
  Settings& settings = engine().settings();
  if (settings.HasKey(kMergeTutorialKey)) {
    tutorialCompleted = settings.GetInt(kMergeTutorialKey);
  } else {
    // The first run stores 0, so later starts find the key and read it instead.
    tutorialCompleted = 0;
    settings.SetInt(kMergeTutorialKey, 0);
  }

  // Must come before the subscription below, which is skipped when there is still no level
  // manager.
  if (!levelManager) levelManager = scene().FindObjectOfType<LevelManagerBase>(true);
  if (LevelManagerBase* levels = levelManager.Get())
    levels->OnLevelCompleted.Add(this, &MergeSystem::LevelCompletedHandler);
  if (MergeInput* input = mergeInput.Get()) {
    input->mergeCompletedEvent.Add(this, &MergeSystem::UpdateSystem);
    if (MergeBoard* merged = board.Get()) input->mergeCompletedEvent.Add(merged, &MergeBoard::SaveBoard);
    input->mergeCompletedEvent.Add(this, &MergeSystem::UpdateItemsInBoard);
    input->itemDraggedEvent.Add(this, &MergeSystem::UpdateSystem);
    input->itemDroppedEvent.Add(this, &MergeSystem::UpdateSystem);
  }
  if (MergeBoard* mergeBoard = board.Get()) {
    mergeBoard->newItemAddedEvent.Add(this, &MergeSystem::UpdateSystem);
    mergeBoard->energyAddEvent.Add(this, &MergeSystem::BoardEnergyAddHandler);
  }
  if (MergeTaskSystem* tasks = taskSystem.Get()) {
    tasks->taskCompletedEvent.Add(this, &MergeSystem::TaskCompletedHandler);
    tasks->newTaskAddedEvent.Add(this, &MergeSystem::UpdateSystem);
    tasks->TaskCompleteFulfillEvent.Add(this, &MergeSystem::TaskCompleteFulfillEvent);
  }
}

void MergeSystem::Start() {
  // Loaded before the check below, which walks the active tasks.
  if (MergeTaskSystem* tasks = taskSystem.Get()) tasks->LoadSystem();
  // The board may finish loading after this first check; the second one catches up.
  Invoke(&MergeSystem::UpdateSystem, kRecheckDelay);
  UpdateSystem();
}

void MergeSystem::UpdateSystem() {
  MergeTaskSystem* tasks = taskSystem.Get();
  MergeBoard* mergeBoard = board.Get();
  if (!tasks || !mergeBoard) return;
  // Gathers the requirements of all active tasks, duplicates included: two tasks wanting the same
  // item add it twice.
  std::vector<std::shared_ptr<const MergeItemBase>> wanted;
  for (const auto& [key, task] : tasks->GetActiveTasks()) {
    const auto& required = task.taskSO->GetRequirements().requiredItems;
    tasks->SetTaskFulfilledReq(key, mergeBoard->ListOfItemsFoundInBoard(required));
    wanted.insert(wanted.end(), required.begin(), required.end());
  }
  // Called after the loop, so that the refresh finds the flags of every task already written.
  tasks->UpdateBoard();
  mergeBoard->HighlightItems(wanted);
}

void MergeSystem::TaskCompletedHandler(const ActiveTask& task) {
  // The handed-in items leave the board's save now, in the task system's save change that
  // records the task (a replayed completion has no items out, and saves nothing).
  if (MergeBoard* mergeBoard = board.Get(); mergeBoard && mergeBoard->ReleaseTakenItems()) mergeBoard->SaveBoard();
  // A task without a definition yields a null reward, which AddReward logs and drops, so no
  // RewardAddedEvent follows.
  AddReward(task.taskSO ? task.taskSO->GetReward() : nullptr);
  UpdateSystem();
}

void MergeSystem::AddReward(std::shared_ptr<const RewardSO> reward) {
  if (!reward) {
    Log::Warning("Reward Not Found");
    return;
  }
  // Appended before the event, because listeners read the list: the stats calculation takes the
  // rewards beyond its own count and would otherwise find nothing new.
  activeRewards.push_back(std::move(reward));
  RewardAddedEvent.Raise();
}

// Gives no reward itself. The items FulfillTask returns go on to the task system under the task's
// slot key, and the board is then checked again, as other tasks may have counted on the same
// items.
void MergeSystem::TaskCompleteFulfillEvent(const ActiveTask& task) {
  MergeBoard* mergeBoard = board.Get();
  MergeTaskSystem* tasks = taskSystem.Get();
  if (!mergeBoard || !tasks || !task.taskSO) return;
  std::vector<MergeItem*> items = mergeBoard->FulfillTask(*task.taskSO);
  tasks->CompleteTaskWithItems(task.taskID, std::move(items));
  mergeBoard->UpdateItemsInBoard();
  UpdateSystem();
}

void MergeSystem::UpdateItemsInBoard() {
  if (MergeBoard* mergeBoard = board.Get()) mergeBoard->UpdateItemsInBoard();
}

void MergeSystem::BoardEnergyAddHandler(int amount) {
  if (EnergyManager* energy = energyManager.Get()) energy->AddEnergy(amount);
}

void MergeSystem::RecycleSelectedItem() {
  MergeInput* input = mergeInput.Get();
  MergeItem* item = input ? input->GetSelectedItem() : nullptr;
  if (MergeInput::IsNull(item)) return;
  const std::shared_ptr<const MergeItemBase>& entry = item->GetItemBase();
  const int amount = entry ? entry->recycleAmount : 0;
  const Tile* tile = item->GetParentTile();
  // Copied out before DestroyItem, since the event at the end still has to describe the item. An
  // item on no tile gets row and column -1, and one without an entry gets amount 0.
  const RecycledItem recycled{item->GetItemName(), item->GetItemLevel(), tile ? tile->GetRow() : -1,
                              tile ? tile->GetCol() : -1, amount};
  {
    // The energy and the board without the item are saved as one, or a crash could pay twice.
    SaveChange change(engine().storage());
    // Destroyed before SaveBoard, so that the saved board is the one without the item.
    item->DestroyItem();
    BoardEnergyAddHandler(amount);
    UpdateItemsInBoard();
    if (MergeBoard* mergeBoard = board.Get()) mergeBoard->SaveBoard();
    UpdateSystem();
  }
  // Raised outside the block, so the save change has already ended when listeners run.
  ItemRecycledEvent.Raise(recycled);
}

void MergeSystem::LevelCompletedHandler() {
  LevelManagerBase* levels = levelManager.Get();
  MergeBoard* mergeBoard = board.Get();
  if (!levels || !mergeBoard || levels->currentLevel < 1) return;
  for (const std::shared_ptr<const MergeItemBase>& reward : levels->GetItemRewards()) {
    if (!reward) {
      Log::Warning("Reward is null");
      continue;
    }
    mergeBoard->AddItemToStack(reward->mergeItemName, reward->level, true);
  }
  for (const Chest& chest : levels->GetChestRewards()) {
    if (!chest.itemBase) continue;
    MergeItem* item = mergeBoard->AddItemToStack(chest.itemBase->mergeItemName, chest.itemBase->level, true);
    if (!item) continue;
    // Only an item that carries the generator component can take the chest's contents; any other
    // goes onto the stack as it is.
    if (auto* generator = item->GetComponent<MergeItemLimitedGenerator>()) generator->FillItems(chest.items);
  }
  // One save after both loops covers the items and the filled chests together.
  mergeBoard->SaveBoard();
}

void MergeSystem::ReportState(Json& state) const {
  Json rewards = Json::array();
  // Null entries are left out. With no rewards the key still appears, holding an empty array.
  for (const std::shared_ptr<const RewardSO>& reward : activeRewards)
    if (reward) rewards.push_back(reward->rewardName);
  state["rewards"] = rewards;
}
