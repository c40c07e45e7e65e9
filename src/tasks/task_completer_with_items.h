#pragma once
// TaskCompleterWithItems: the fly-in that ends a task completion. The items taken off the
// board move, all at once, to the requirement icons of the task's card (item i to icon i);
// each one that lands is removed and its icon bounces, and when the last has landed
// ProcessCompletedEvent reports the task as done. With nothing to fly it reports at once.
//
// It is owned through a shared_ptr: the items' arrival handlers hold it too, so it lives
// until the last of them has run even when the task board lets go of it on completion.

#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"

class GameObject;
class MergeItem;
class MergeTaskCard;

class TaskCompleterWithItems : public std::enable_shared_from_this<TaskCompleterWithItems> {
 public:
  /// All sent items have landed; carries the task's slot key.
  Event<int> ProcessCompletedEvent;

  /// Items that have landed so far.
  int itemsMoved = 0;
  /// Items sent on their way.
  int totalItems = 0;
  /// Slot key of the task being completed.
  int taskID = 0;
  Ref<MergeTaskCard> taskCard;
  /// The items taken off the board for the task.
  std::vector<Ref<MergeItem>> items;
  /// The task board's object; moving items are drawn under it.
  Ref<GameObject> boardTransform;

  /// Keeps what the fly-in needs; StartCompleter sends the items.
  TaskCompleterWithItems(std::vector<MergeItem*> items, MergeTaskCard* card, int id, GameObject& board);

  /// Sends each item to its requirement icon; subscribe to ProcessCompletedEvent first,
  /// as a completion with nothing to fly is reported from here.
  void StartCompleter();
  /// Counts one landed item; the last one raises ProcessCompletedEvent.
  void ItemMovedHandler();
  /// Removes the items still flying and raises ProcessCompletedEvent at once.
  void FinishCompleter();

 private:
  /// Removes the landed item `index` and bounces its icon on the card as it is now (the
  /// card may have been rebuilt while the item flew).
  void ItemLanded(int index);
};
