#pragma once
// MergeTaskCard: one task on offer, as a card of the task strip: the reward's icon and
// text, one MergeTaskReqItem per required item (lit while the board holds it) and the
// complete button, shown only while every requirement is met. A press on the button (a
// press, not a release) asks the task board to complete the task.
//
// Cards are reused for whatever task the strip puts in their place; the ready flag stays
// with the card, so "TaskCompletion" sounds only when a card turns from not ready to ready.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "tasks/active_task.h"

class CustomButton;
class Image;
class MergeTaskReqItem;
class RectTransform;
class Text;
class Transform;

class MergeTaskCard : public Component {
 public:
  /// The complete button was pressed; carries the task's slot key.
  Event<int> TaskCompleteRequestEvent;
  /// One of the card's required items was tapped.
  Event<const MergeItemBase&> RequirementTappedEvent;

  // Editor wiring, set by the card template.
  Ref<CustomButton> completeTaskButton;
  Ref<Image> background;
  /// Shows the reward's icon.
  Ref<Image> icon;
  /// Shows the reward's text.
  Ref<Text> rewardLabel;
  /// Every requirement icon is made from it; its root carries a MergeTaskReqItem.
  Prefab reqItemTemplate;
  /// Parent of the requirement icons; its height sets their size and pitch.
  Ref<RectTransform> reqItemArea;
  /// Optional: where taken items fly to; the card itself when absent.
  Ref<GameObject> itemCollectorPoint;

  /// The task shown; no definition until the first SetTask.
  ActiveTask task;
  /// The slot key of the task shown.
  int taskID = 0;
  /// The requirement icons, in requirement order.
  std::vector<Ref<MergeTaskReqItem>> mergeTaskReqItems;
  /// Whether the complete button is shown.
  bool readyToBeCompleted = false;

  /// Shows `newTask`'s state: ready when none of its flags is false (also with no flags).
  void SetTask(ActiveTask newTask);
  /// Fills the card from its task: reward icon and text, one lit or unlit icon per
  /// required item, centred on reqItemArea at a pitch of its height.
  void CardSetup();
  /// Shows the button; "TaskCompletion" plays when the card was not ready before.
  void TaskReadyToBeCompleted();
  void TaskNotReadyToBeCompleted();
  /// Raises TaskCompleteRequestEvent, then plays "RewardTaken".
  void TaskCompleteRequested();

  /// Shows or hides the card's object.
  void SetEnabled(bool enabled);
  void SetTaskID(int id) { taskID = id; }
  int GetTaskID() const { return taskID; }
  void SetWidth(float width);
  void SetHeight(float height);
  /// itemCollectorPoint, or the card's own transform.
  Transform& GetItemCollectorPoint() const;
  const std::vector<Ref<MergeTaskReqItem>>& GetReqItems() const { return mergeTaskReqItems; }

  /// The card's own rectangle; null when the template gave it none.
  RectTransform* rectTransform();

  void Awake() override;

 private:
  Ref<RectTransform> rectTransform_;
};
