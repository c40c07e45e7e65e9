#pragma once
// TaskCelebration: a task the player has just completed celebrates. A check mark pops up
// over its card, and the reward's icon flies from the card to the stat it changes on the
// stat panel, which shows its old value until the icon lands and then ticks to the new
// one. Tasks replayed from the save at start are not celebrated. It runs on game time and
// never takes the pointer, so play goes on.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "tasks/active_task.h"
#include "tasks/merge_task_board.h"
#include "tasks/merge_task_system.h"
#include "tasks/stat_panel.h"
#include "widgets/flight.h"

class Image;

class TaskCelebration : public Component {
 public:
  // Editor wiring, set before the component wakes.
  Ref<MergeTaskSystem> taskSystem;
  Ref<MergeTaskBoard> taskBoard;
  Ref<StatPanel> statPanel;
  /// The check mark shown over the completed card.
  Ref<GameObject> checkMark;
  /// The reward's icon and its flight to the stat.
  Ref<Image> rewardIcon;
  Ref<Flight> rewardFlight;
  /// Seconds the check mark shows; it pops in, stays, and fades over the last third.
  float checkSeconds = 1.2f;
  /// The check mark's scale as it pops in, and the seconds it takes to settle to 1.
  float checkPopScale = 1.4f;
  float checkPopSeconds = 0.2f;

  /// Celebrates `task` when it was completed in play; a replayed one is left alone.
  void TaskCompletedHandler(const ActiveTask& task);
  /// The check mark is showing.
  bool IsCheckShown() const;

  void Awake() override;
  void Update() override;
  /// A reward still on its way lands at once, so its field never keeps the old value.
  void OnDisable() override;

 private:
  /// The field the reward's stat shows in, or null.
  StatField* FieldOf(const ActiveTask& task) const;
  /// The flying reward's field ticks to its new value.
  void LandReward();

  float checkLeft_ = 0;
  Ref<StatField> target_;
};
