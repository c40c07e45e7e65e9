#pragma once
// MergeTaskSystem: the bookkeeping of the merge mode's tasks. Catalogue tasks are offered
// strictly in ascending ID order, three at a time in a fresh game and one new task for
// each completed one, each in the smallest free card slot. The state lives in
// "MergeSystem.data" and every change is saved at once:
//   {"completedTaskIDs":[2],"activeTaskIDs":[1,4,3],"maxID":4}
// Rewards are never stored: loading replays every completed task through
// taskCompletedEvent, and the coordinator grants its reward again.
//
// It never looks at the board itself: the coordinator checks the tasks against the board
// and writes the flags back (SetTaskFulfilledReq), and takes the items off the board on
// TaskCompleteFulfillEvent; the task board shows the cards and reports when a completion
// animation has finished. A file that cannot be read as the record is kept aside as
// "MergeSystem.data.corrupt" and its previous generation loads, else a fresh game starts.
// Loading offers no task twice nor a completed one, and fills the offer up to three from
// maxID when a card is missing.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/merge_database.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/io/save_obj.h"
#include "platform/core/state_reporter.h"
#include "tasks/active_task.h"
#include "tasks/merge_task_board_base.h"

/// The record in MergeSystem.data: catalogue IDs, active ones in slot-key order.
struct MergeSystemSaveObj : SaveRecord<MergeSystemSaveObj> {
  std::vector<int> completedTaskIDs;
  std::vector<int> activeTaskIDs;
  int maxID = 0;

  template <class V>
  void Fields(V& v) {
    v("completedTaskIDs", completedTaskIDs);
    v("activeTaskIDs", activeTaskIDs);
    v("maxID", maxID);
  }
};

class MergeTaskSystem : public Component, public StateReporter {
 public:
  static constexpr std::string_view saveFileName = "MergeSystem.data";
  /// Tasks on offer in a fresh game, and what loading fills the offer up to.
  static constexpr int kTasksOnOffer = 3;
  /// The slot key of the stand-in task that carries a replayed completion on load.
  static constexpr int kReplaySlotKey = 5;
  /// Slot keys 0 to this are handed out; FindEmptyID gives one more when all are used.
  static constexpr int kLastSlotKey = 100;

  /// The player asked to complete a task: the coordinator takes its items off the board.
  Event<const ActiveTask&> TaskCompleteFulfillEvent;
  /// A task has been completed; also once per completed task while loading.
  Event<const ActiveTask&> taskCompletedEvent;
  /// After every added task.
  Event<> newTaskAddedEvent;

  /// The tasks on offer by slot key; iteration is in slot-key order.
  std::map<int, ActiveTask> activeTaskDict;
  /// Catalogue IDs of the completed tasks, in completion order; only grows.
  std::vector<int> completedTaskIDs;
  /// The highest catalogue ID handed out so far; only grows.
  int maxID = 0;

  // Editor references, set by the scene builder before the component wakes.
  Ref<MergeTaskBoardBase> taskBoard;
  std::shared_ptr<const MergeDatabase> mergeDatabase;

  /// The file name in the data folder, set by AwakeSetup.
  std::string savePath;

  /// Offers `taskSO` in the smallest free slot, rebuilds the cards, raises
  /// newTaskAddedEvent and saves when `save`.
  void AddTask(std::shared_ptr<const MergeTaskSO> taskSO, bool save);
  /// The smallest unused slot key from 0 to kLastSlotKey, else kLastSlotKey + 1.
  int FindEmptyID() const;
  /// Hands the tasks to the task board in slot-key order and has it rebuild.
  void UpdateBoard();
  /// Replaces the flags of the task in slot `taskID`.
  void SetTaskFulfilledReq(int taskID, std::vector<bool> reqs);
  /// The card of slot `id` asks to complete its task.
  void TaskCompleteRequestHandler(int id);
  /// The completion animation of slot `id` has finished: the task is completed.
  virtual void TaskCompletedHandler(int id);
  /// Takes slot `id` off the offer, rebuilds the cards and saves.
  void CompleteTask(int id);
  /// Hands the items taken off the board for slot `id` to the task board's animation.
  void CompleteTaskWithItems(int id, std::vector<MergeItem*> items);

  const std::map<int, ActiveTask>& GetActiveTasks() const { return activeTaskDict; }
  /// The catalogue ID of each task on offer, in slot-key order.
  std::vector<int> GetActiveTaskIDs() const;

  virtual void SaveSystem();
  /// Reads the file and replays it, or sets up a fresh game; the coordinator calls it on
  /// its first frame, once it listens to this component's lists.
  virtual void LoadSystem();
  /// Three tasks, IDs 1 to 3, and an empty completed list.
  void FirstTimeSetup();

  void ReportState(Json& state) const override;

  void Awake() override;
  void Start() override;

 protected:
  virtual void AwakeSetup();
  virtual void StartSetup() {}

 private:
  /// The catalogue task of `id`, or null (the catalogue warns about a missing one).
  std::shared_ptr<const MergeTaskSO> FindTask(int id) const;
  /// The milestone token and the progress event of the `id` completion just recorded.
  void ReportCompletion(int id);
  /// Offers the tasks after maxID while fewer than kTasksOnOffer are on offer.
  void RefillOffer();
};
