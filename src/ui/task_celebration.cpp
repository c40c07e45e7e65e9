/*
 * Marks a completed task on its card and holds back the stat's visible change until the reward's
 * icon arrives. The task system's event starts it, and target_ remembers the held field until the
 * flight's arrival, the next completion or a disable releases it. Update drives the check mark
 * alone, on a timer that does not depend on the flight.
 */
#include "ui/task_celebration.h"

#include <algorithm>

#include "catalogue/stat_reward.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

void TaskCelebration::Awake() {
  if (MergeTaskSystem* tasks = taskSystem.Get()) tasks->taskCompletedEvent.Add(this, &TaskCelebration::TaskCompletedHandler);
  if (Flight* flight = rewardFlight.Get()) flight->arrivedEvent.Add(this, &TaskCelebration::LandReward);
}

bool TaskCelebration::IsCheckShown() const {
  const GameObject* check = checkMark.Get();
  return check && check->activeSelf();
}

void TaskCelebration::TaskCompletedHandler(const ActiveTask& task) {
  if (task.taskID == MergeTaskSystem::kReplaySlotKey || !gameObject().activeInHierarchy()) return;
  // There is one icon and one target_, so a reward still flying lands first; overwriting target_
  // would leave its field held back.
  LandReward();
  MergeTaskBoard* board = taskBoard.Get();
  if (!board) return;
  // The card still shows the task: the next one takes its place after this call.
  const MergeTaskCard* card = nullptr;
  // The loop does not stop at a match, so of two active cards with the same task the last is used.
  for (const Ref<MergeTaskCard>& shown : board->mergeTaskCards)
    if (const MergeTaskCard* c = shown.Get(); c && c->gameObject().activeInHierarchy() && c->GetTaskID() == task.taskID)
      card = c;
  const RectTransform* cardRect = card ? card->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!cardRect) return;

  if (GameObject* check = checkMark.Get()) {
    const Vec2 centre = cardRect->Centre();
    check->transform().SetPosition({centre.x, centre.y, 0});
    check->SetActive(true);
    checkLeft_ = checkSeconds;
  }

  StatField* field = FieldOf(task);
  const RectTransform* fieldRect = field ? field->gameObject().GetComponent<RectTransform>() : nullptr;
  const Image* cardIcon = card->icon.Get();
  const RectTransform* iconRect = cardIcon ? cardIcon->gameObject().GetComponent<RectTransform>() : nullptr;
  Flight* flight = rewardFlight.Get();
  Image* icon = rewardIcon.Get();
  // Everything the flight needs is checked before the field is held, since without a launch no
  // arrival would release it. A reward that changes no stat gets the check mark alone.
  if (!fieldRect || !iconRect || !flight || !icon) return;
  icon->sprite = Sprite::Glyph(task.taskSO->GetReward()->GetIcon());
  // The panel has shown the reward's change already: it waits for the icon.
  field->HoldBack();
  target_ = field;
  flight->Launch(iconRect->Centre(), fieldRect->Centre());
}

void TaskCelebration::OnDisable() { LandReward(); }

StatField* TaskCelebration::FieldOf(const ActiveTask& task) const {
  const StatPanel* panel = statPanel.Get();
  // A null taskSO yields no field, which also stops the handler before it reads the reward's icon
  // through it.
  const auto* reward = task.taskSO ? dynamic_cast<const StatReward*>(task.taskSO->GetReward().get()) : nullptr;
  if (!panel || !reward) return nullptr;
  for (const Ref<StatField>& field : panel->statFields)
    if (StatField* shown = field.Get(); shown && shown->GetStatName() == reward->GetStatModifier().statName)
      return shown;
  return nullptr;
}

void TaskCelebration::LandReward() {
  if (StatField* field = target_.Get()) field->Tick();
  // Emptying the target makes a repeated landing harmless.
  target_.Reset();
}

void TaskCelebration::Update() {
  GameObject* check = checkMark.Get();
  if (!check || !check->activeSelf()) return;
  checkLeft_ -= engine().time().deltaTime;
  if (checkLeft_ <= 0) {
    check->SetActive(false);
    return;
  }
  const float shown = checkSeconds - checkLeft_;
  // With the defaults, 0.1 s after the start pop is 0.5 and the scale 1.4 - 0.4 * 0.5 = 1.2. A pop
  // time of 0 skips the division and shows full size at once.
  const float pop = checkPopSeconds > 0 ? std::clamp(shown / checkPopSeconds, 0.0f, 1.0f) : 1;
  const float scale = checkPopScale + (1 - checkPopScale) * pop;
  check->transform().localScale = {scale, scale, 1};
  // The clamp holds alpha at 1 until the last third: of 1.2 s that is 0.4 s, so 0.2 s left gives
  // 0.5.
  if (CanvasGroup* group = check->GetComponent<CanvasGroup>())
    group->alpha = std::clamp(checkLeft_ / (checkSeconds / 3), 0.0f, 1.0f);
}
