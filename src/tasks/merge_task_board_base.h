#pragma once
// MergeTaskBoardBase: what the task system needs of the strip of task cards. The task
// system hands it the tasks on offer and has it rebuild its cards; the board tells the
// task system when a card asks to complete its task and when the completion animation
// of a task has finished. Both lists carry the task's slot key.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "tasks/active_task.h"

class MergeItem;

class MergeTaskBoardBase : public Component {
 public:
  /// A card asked to complete its task while no completion was under way.
  Event<int> TaskCompleteRequestEvent;
  /// The completion animation of that task has finished.
  Event<int> TaskCompletedEvent;

  /// The tasks to show, in slot-key order, for the next SetupTaskBoard.
  virtual void SetTasks(std::vector<ActiveTask> tasks) = 0;
  /// Rebuilds the cards from the tasks last set.
  virtual void SetupTaskBoard() = 0;
  /// Flies `items`, just taken off the board, into the card of slot `id`; raises
  /// TaskCompletedEvent once they have arrived.
  virtual void CompleteTaskWithItems(int id, std::vector<MergeItem*> items) = 0;
};
