/*
 * Shows one task and turns a press on its button into a request carrying the slot key. SetTask
 * stores the task and switches the ready state, and CardSetup then rebuilds the reward and the
 * requirement icons from that stored task. Icon taps are passed on through RequirementTappedEvent.
 * The card does not complete anything itself; the owner decides what a request leads to.
 */
#include "tasks/merge_task_card.h"

#include <algorithm>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "merge/merge_board.h"
#include "tasks/merge_task_req_item.h"
#include "widgets/audio_manager.h"
#include "widgets/custom_button.h"

namespace {
// Without an audio manager the card works silently.
void PlaySound(std::string_view name) {
  if (AudioManager* audio = AudioManager::instance()) audio->Play(name);
}
}  // namespace

void MergeTaskCard::Awake() {
  if (CustomButton* button = completeTaskButton.Get())
    button->onPointerDownEvent.Add(this, &MergeTaskCard::TaskCompleteRequested);
}

void MergeTaskCard::SetTask(ActiveTask newTask) {
  task = std::move(newTask);
  // Flags {true, false} give not ready. An empty list gives ready, as all_of is true when there is
  // nothing to test.
  const bool ready = std::all_of(task.fulfilledReqs.begin(), task.fulfilledReqs.end(), [](bool met) { return met; });
  if (ready) {
    TaskReadyToBeCompleted();
  } else {
    TaskNotReadyToBeCompleted();
  }
}

void MergeTaskCard::CardSetup() {
  // Without a definition the card keeps the icons and texts it already has.
  if (!task.taskSO) return;
  // The icons are built anew on each call, so the old objects are destroyed before their
  // references are dropped; clearing the list alone would leave them on the card.
  for (const Ref<MergeTaskReqItem>& old : mergeTaskReqItems)
    if (MergeTaskReqItem* reqItem = old.Get()) Destroy(&reqItem->gameObject());
  mergeTaskReqItems.clear();

  const RectTransform* area = reqItemArea.Get();
  const float h = area ? area->size.y : 0;
  const auto& required = task.taskSO->GetRequirements().requiredItems;
  const int n = static_cast<int>(required.size());

  // A reused card must not keep the last task's reward when this one has none.
  const RewardSO* reward = task.taskSO->GetReward().get();
  if (Image* picture = icon.Get()) picture->sprite = Sprite::Glyph(reward ? reward->GetIcon() : std::string());
  if (Text* label = rewardLabel.Get()) label->text = task.taskSO->GetRewardText();

  for (int i = 0; i < n; ++i) {
    GameObject* object = scene().Instantiate(reqItemTemplate, area ? &area->transform() : nullptr);
    MergeTaskReqItem* reqItem = object ? object->GetComponent<MergeTaskReqItem>() : nullptr;
    if (!reqItem) {
      Log::Warning("Component Is Missing");
      if (object) Destroy(object);
      // The position comes from i, so a skipped icon leaves a gap and the others keep their
      // places.
      continue;
    }
    // Centres the row on the area. With h = 100, two icons sit at -50 and 50, and three at -100, 0
    // and 100.
    object->transform().localPosition = {h * (i - (n - 1) * 0.5f), 0, 0};
    reqItem->SetIcon(required[i] ? required[i]->icon : std::string());
    reqItem->SetRequiredItem(required[i]);
    reqItem->TappedEvent.Subscribe([self = Ref<MergeTaskCard>(this)](const MergeItemBase& entry) {
      if (MergeTaskCard* card = self.Get()) card->RequirementTappedEvent.Raise(entry);
    });
    // At 0.9 of the pitch, neighbouring icons stay apart: with h = 100 they are 90 wide with 10
    // between them.
    reqItem->SetHeight(0.9f * h);
    reqItem->SetWidth(0.9f * h);
    reqItem->Highlight(false);
    // There may be fewer flags than requirements; one without a flag is drawn as unmet.
    const bool fulfilled = i < static_cast<int>(task.fulfilledReqs.size()) && task.fulfilledReqs[i];
    if (fulfilled) reqItem->Highlight(true);
    // Held on a half-locked tile, the item is there but does not count until the tile opens.
    const MergeBoard* board = MergeBoard::Instance();
    reqItem->MarkHalfLocked(!fulfilled && board && required[i] && board->IsWaitingBehindHalfLock(*required[i]));
    mergeTaskReqItems.emplace_back(reqItem);
  }
}

void MergeTaskCard::TaskReadyToBeCompleted() {
  if (CustomButton* button = completeTaskButton.Get()) button->SetEnabled(true);
  // A card that was already ready stops here, so repeated refreshes do not replay the sound.
  if (readyToBeCompleted) return;
  PlaySound("TaskCompletion");
  readyToBeCompleted = true;
}

void MergeTaskCard::TaskNotReadyToBeCompleted() {
  if (CustomButton* button = completeTaskButton.Get()) button->SetEnabled(false);
  // Clearing the flag lets the sound play again the next time the card becomes ready.
  readyToBeCompleted = false;
}

void MergeTaskCard::TaskCompleteRequested() {
  // Sends taskID, not task.taskID, so SetTaskID has to be called whenever the card gets another
  // task.
  TaskCompleteRequestEvent.Raise(taskID);
  // Also when the board refuses the request: the press itself is what the sound answers.
  PlaySound("RewardTaken");
}

void MergeTaskCard::SetEnabled(bool enabled) { gameObject().SetActive(enabled); }

void MergeTaskCard::SetWidth(float width) {
  if (RectTransform* rect = rectTransform()) rect->size.x = width;
}

void MergeTaskCard::SetHeight(float height) {
  if (RectTransform* rect = rectTransform()) rect->size.y = height;
}

Transform& MergeTaskCard::GetItemCollectorPoint() const {
  if (GameObject* point = itemCollectorPoint.Get()) return point->transform();
  return transform();
}

RectTransform* MergeTaskCard::rectTransform() {
  // Looked up on first use and then kept; while none is found, each call searches again.
  if (!rectTransform_) rectTransform_ = GetComponent<RectTransform>();
  return rectTransform_.Get();
}
