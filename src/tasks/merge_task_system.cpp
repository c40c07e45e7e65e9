#include "tasks/merge_task_system.h"

#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "analytics/analytics_event.h"
#include "analytics/attribution_milestones.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/io/save_change.h"
#include "platform/io/save_manager.h"

void MergeTaskSystem::Awake() {
  AwakeSetup();
  if (MergeTaskBoardBase* board = taskBoard.Get()) {
    board->TaskCompleteRequestEvent.Add(this, &MergeTaskSystem::TaskCompleteRequestHandler);
    // A pointer to a virtual member dispatches virtually: a variant's override is called.
    board->TaskCompletedEvent.Add(this, &MergeTaskSystem::TaskCompletedHandler);
  } else {
    Log::Warning("Task Board Is Missing");
  }
}

void MergeTaskSystem::AwakeSetup() { savePath = std::string(saveFileName); }

void MergeTaskSystem::Start() {
  StartSetup();
  UpdateBoard();
}

std::shared_ptr<const MergeTaskSO> MergeTaskSystem::FindTask(int id) const {
  if (!mergeDatabase) {
    Log::Warning("Merge Database Is Missing");
    return nullptr;
  }
  return mergeDatabase->GetTaskDatabase().GetUnit(id);
}

void MergeTaskSystem::AddTask(std::shared_ptr<const MergeTaskSO> taskSO, bool save) {
  if (!taskSO) return;
  const int key = FindEmptyID();
  // Only the overflow key can be taken; a task put there would push another out.
  if (activeTaskDict.contains(key)) {
    Log::Warning("No Free Task Slot");
    return;
  }
  activeTaskDict.emplace(key, ActiveTask(key, std::move(taskSO)));
  UpdateBoard();
  newTaskAddedEvent.Raise();
  if (save) SaveSystem();
}

int MergeTaskSystem::FindEmptyID() const {
  for (int key = 0; key <= kLastSlotKey; ++key)
    if (!activeTaskDict.contains(key)) return key;
  return kLastSlotKey + 1;
}

void MergeTaskSystem::UpdateBoard() {
  MergeTaskBoardBase* board = taskBoard.Get();
  if (!board) return;
  std::vector<ActiveTask> tasks;
  tasks.reserve(activeTaskDict.size());
  for (const auto& [key, task] : activeTaskDict) tasks.push_back(task);
  board->SetTasks(std::move(tasks));
  board->SetupTaskBoard();
}

void MergeTaskSystem::SetTaskFulfilledReq(int taskID, std::vector<bool> reqs) {
  auto it = activeTaskDict.find(taskID);
  if (it == activeTaskDict.end()) {
    Log::Warning("Task ID Not Found in Dictionary");
    return;
  }
  it->second.fulfilledReqs = std::move(reqs);
}

void MergeTaskSystem::TaskCompleteRequestHandler(int id) {
  auto it = activeTaskDict.find(id);
  if (it == activeTaskDict.end()) {
    Log::Warning("Task ID Not Found in Dictionary");
    return;
  }
  // A copy: the handlers change the board and may rebuild the offer.
  const ActiveTask task = it->second;
  TaskCompleteFulfillEvent.Raise(task);
}

void MergeTaskSystem::TaskCompletedHandler(int id) {
  auto it = activeTaskDict.find(id);
  if (it == activeTaskDict.end()) {
    Log::Warning("Task ID Not Found in Dictionary");
    return;
  }
  // The completion and the next offer are written as one, together with the board that
  // gives up the task's items (the coordinator saves it on taskCompletedEvent): a crash
  // can leave neither a lost card nor a task done whose items are still on the board.
  SaveChange change(engine().storage());
  Log::Info(std::to_string(id) + " Task Completed");
  const ActiveTask task = it->second;
  taskCompletedEvent.Raise(task);
  completedTaskIDs.push_back(task.taskSO->ID);
  ReportCompletion(id);
  CompleteTask(id);

  // The next task follows the last one handed out, while the catalogue has one.
  if (FindTask(maxID)) {
    maxID += 1;
    if (std::shared_ptr<const MergeTaskSO> next = FindTask(maxID)) AddTask(std::move(next), true);
  }
  SaveSystem();  // joins the saves above: the file ends as the bookkeeping does
}

void MergeTaskSystem::ReportCompletion(int id) {
  const int completedCount = static_cast<int>(completedTaskIDs.size());
  // Outside services never stop a completion: whatever they throw is dropped.
  try {
    if (std::optional<AttributionMilestone> milestone = AttributionMilestones::ForCompletedTasks(completedCount))
      AttributionMilestones::Send(engine().services(), *milestone);
  } catch (...) {
  }
  try {
    AnalyticsEvent::LogEvent(engine(), AnalyticsEvent::kProgressionEvent,
                             {{"progression_1", "Merge"},
                              {"progression_2", "Quest" + std::to_string(id)},
                              {"progression_3", completedCount}});
  } catch (...) {
  }
}

void MergeTaskSystem::CompleteTask(int id) {
  activeTaskDict.erase(id);
  UpdateBoard();
  SaveSystem();
}

void MergeTaskSystem::CompleteTaskWithItems(int id, std::vector<MergeItem*> items) {
  if (MergeTaskBoardBase* board = taskBoard.Get()) board->CompleteTaskWithItems(id, std::move(items));
}

std::vector<int> MergeTaskSystem::GetActiveTaskIDs() const {
  std::vector<int> ids;
  ids.reserve(activeTaskDict.size());
  for (const auto& [key, task] : activeTaskDict) ids.push_back(task.taskSO->ID);
  return ids;
}

void MergeTaskSystem::SaveSystem() {
  MergeSystemSaveObj record;
  record.completedTaskIDs = completedTaskIDs;
  record.activeTaskIDs = GetActiveTaskIDs();
  record.maxID = maxID;
  SaveManager::SaveObject(record, engine().storage(), savePath);
}

void MergeTaskSystem::LoadSystem() {
  bool fileExists = false;
  std::unique_ptr<MergeSystemSaveObj> record =
      SaveManager::LoadObject<MergeSystemSaveObj>(engine().storage(), savePath, fileExists);
  if (!record) {
    FirstTimeSetup();
    return;
  }

  for (int id : record->completedTaskIDs) {
    if (std::shared_ptr<const MergeTaskSO> task = FindTask(id); task && taskCompletedEvent.HasSubscribers())
      taskCompletedEvent.Raise(ActiveTask(kReplaySlotKey, std::move(task)));
    completedTaskIDs.push_back(id);
  }
  maxID = record->maxID;
  const std::set<int> completed(completedTaskIDs.begin(), completedTaskIDs.end());
  std::set<int> offered;
  for (int id : record->activeTaskIDs) {
    // Offering such a task again would let it be completed, and rewarded, twice.
    if (completed.contains(id)) {
      Log::Warning("Task " + std::to_string(id) + " is already completed; it is not offered again");
    } else if (!offered.insert(id).second) {
      Log::Warning("Task " + std::to_string(id) + " is on offer twice; it is offered once");
    } else if (std::shared_ptr<const MergeTaskSO> task = FindTask(id)) {
      AddTask(std::move(task), false);
    }
  }
  RefillOffer();
}

void MergeTaskSystem::RefillOffer() {
  // A file from before the offers were written together may have lost a card for good.
  while (static_cast<int>(activeTaskDict.size()) < kTasksOnOffer && mergeDatabase &&
         maxID < std::numeric_limits<int>::max() && mergeDatabase->GetTaskDatabase().HasUnit(maxID + 1)) {
    maxID += 1;
    Log::Info("Task ID: " + std::to_string(maxID));
    AddTask(FindTask(maxID), false);
  }
}

void MergeTaskSystem::FirstTimeSetup() {
  maxID = 0;
  for (int i = 0; i < kTasksOnOffer; ++i) {
    maxID += 1;
    Log::Info("Task ID: " + std::to_string(maxID));
    // Saved once below, with all of them: a crash between single saves would lose a card.
    AddTask(FindTask(maxID), false);
  }
  completedTaskIDs.clear();
  SaveSystem();
}

void MergeTaskSystem::ReportState(Json& state) const {
  Json active = Json::array();
  for (const auto& [key, task] : activeTaskDict) {
    Json fulfilled = Json::array();
    for (bool flag : task.fulfilledReqs) fulfilled.push_back(flag);
    active.push_back({{"slot", key}, {"id", task.taskSO->ID}, {"fulfilledReqs", fulfilled}});
  }
  state["tasks"] = {{"active", active}, {"completed", completedTaskIDs}, {"maxID", maxID}};
}
