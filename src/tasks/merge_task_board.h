#pragma once
// MergeTaskBoard: the strip of task cards in the merge screen. It shows one MergeTaskCard
// per task on offer, centred in taskCardsArea with a gap of 5 % of a card width (three
// cards of width w sit at -1.05 w, 0 and +1.05 w), passes a card's completion request on
// to the task system, and runs the completion fly-in. Only one completion runs at a time:
// a request made while items fly is refused with "Another Task Underway", not queued.
//
// Cards are made from the template on demand, named "TaskCard_<i>" from the left, and
// reused; the strip never destroys one, surplus cards are only hidden.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "tasks/merge_task_board_base.h"
#include "tasks/merge_task_card.h"
#include "tasks/task_completer_with_items.h"

class MergeTaskBoard : public MergeTaskBoardBase {
 public:
  /// Object names of the cards, followed by their index from the left.
  static constexpr std::string_view kCardNamePrefix = "TaskCard_";
  /// Centre-to-centre distance of neighbouring cards, in card widths.
  static constexpr float kCardPitch = 1.05f;

  // Editor wiring.
  /// Parent of the cards; they are laid out around its position.
  Ref<GameObject> taskCardsArea;
  /// Every card is made from it; its root carries a MergeTaskCard.
  Prefab taskCardTemplate;

  /// The tasks to show, in slot-key order.
  std::vector<ActiveTask> tasks;
  /// A required item on any card was tapped.
  Event<const MergeItemBase&> RequirementTappedEvent;
  /// Every card made so far, left to right.
  std::vector<Ref<MergeTaskCard>> mergeTaskCards;
  /// From the start of a completion's fly-in until its end.
  bool isTaskCompleteUnderway = false;
  /// The running fly-in, if any.
  std::shared_ptr<TaskCompleterWithItems> taskCompleter;

  void SetTasks(std::vector<ActiveTask> newTasks) override { tasks = std::move(newTasks); }
  /// Shows a card per task, making the missing cards, and hides the rest.
  void SetupTaskBoard() override;
  /// Starts the fly-in of `items` into the card of slot `id`.
  void CompleteTaskWithItems(int id, std::vector<MergeItem*> items) override;
  /// A card's request: passed on unless a completion is under way.
  void TaskCompleteRequestHandler(int id);
  /// The fly-in of slot `id` has ended: the board is free and the task is reported done.
  void TaskCompletedWithItems(int id);

  void Start() override;
  /// A completion still in flight is finished at once, so the task the player handed in is
  /// recorded before the game goes.
  void OnApplicationQuit() override;
  /// The same when the strip is hidden: its flying items stop with it and would never land.
  void OnDisable() override;

 private:
  /// A new hidden card from the template, or null (warning "Component Is Missing").
  MergeTaskCard* CreateCard(int index);
  /// The first shown card of slot `id`, or null.
  MergeTaskCard* FindCard(int id) const;
  /// Ends the running fly-in at once, if there is one.
  void FinishCompletionInFlight();
};
