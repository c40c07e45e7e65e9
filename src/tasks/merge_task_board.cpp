/*
 * Lays out the task cards and guards the single completion that may run at a time. A card's press
 * goes through TaskCompleteRequestHandler to the task system, CompleteTaskWithItems then starts
 * the fly-in, and TaskCompletedWithItems frees the strip and reports the end.
 * isTaskCompleteUnderway and taskCompleter are set and cleared as a pair over that path.
 */
#include "tasks/merge_task_board.h"

#include <string>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"

void MergeTaskBoard::Start() { SetupTaskBoard(); }

void MergeTaskBoard::OnApplicationQuit() { FinishCompletionInFlight(); }

void MergeTaskBoard::OnDisable() { FinishCompletionInFlight(); }

void MergeTaskBoard::FinishCompletionInFlight() {
  // The local copy keeps the completer alive: finishing it leads to TaskCompletedWithItems, which
  // resets taskCompleter while FinishCompleter is still running.
  if (std::shared_ptr<TaskCompleterWithItems> flying = taskCompleter) flying->FinishCompleter();
}

void MergeTaskBoard::SetupTaskBoard() {
  // All cards are hidden first and the loop below shows those in use, so surplus cards stay hidden
  // when the task list shrinks.
  for (const Ref<MergeTaskCard>& card : mergeTaskCards)
    if (MergeTaskCard* shown = card.Get()) shown->SetEnabled(false);
  while (mergeTaskCards.size() < tasks.size()) {
    MergeTaskCard* card = CreateCard(static_cast<int>(mergeTaskCards.size()));
    // A template without a card would fail again on every rebuild; show what there is.
    if (!card) break;
    mergeTaskCards.emplace_back(card);
  }

  MergeTaskCard* first = mergeTaskCards.empty() ? nullptr : mergeTaskCards.front().Get();
  const RectTransform* firstRect = first ? first->rectTransform() : nullptr;
  // With a first card 200 wide, start is -210 and the cards land at -210, 0 and 210. Without a
  // rectangle the width counts as 0.
  const float start = firstRect ? -kCardPitch * firstRect->size.x : 0;

  for (size_t i = 0; i < tasks.size() && i < mergeTaskCards.size(); ++i) {
    MergeTaskCard* card = mergeTaskCards[i].Get();
    if (!card) continue;
    card->SetEnabled(true);
    const RectTransform* rect = card->rectTransform();
    const float width = rect ? rect->size.x : 0;
    card->transform().localPosition = {start + static_cast<float>(i) * kCardPitch * width, 0, 0};
    // SetTask must precede CardSetup, which builds the icons from the stored task. The slot key is
    // set separately, and both FindCard and the card's request rely on it.
    card->SetTask(tasks[i]);
    card->CardSetup();
    card->SetTaskID(tasks[i].taskID);
  }
}

MergeTaskCard* MergeTaskBoard::CreateCard(int index) {
  GameObject* area = taskCardsArea.Get();
  GameObject* object = scene().Instantiate(taskCardTemplate, area ? &area->transform() : nullptr);
  MergeTaskCard* card = object ? object->GetComponent<MergeTaskCard>() : nullptr;
  if (!card) {
    Log::Warning("Component Is Missing");
    if (object) Destroy(object);
    return nullptr;
  }
  object->name = std::string(kCardNamePrefix) + std::to_string(index);
  card->TaskCompleteRequestEvent.Add(this, &MergeTaskBoard::TaskCompleteRequestHandler);
  // Holds a Ref rather than a bare pointer, so a tap that arrives after the strip is gone finds
  // null and does nothing.
  card->RequirementTappedEvent.Subscribe([self = Ref<MergeTaskBoard>(this)](const MergeItemBase& entry) {
    if (MergeTaskBoard* board = self.Get()) board->RequirementTappedEvent.Raise(entry);
  });
  card->SetEnabled(false);
  return card;
}

void MergeTaskBoard::TaskCompleteRequestHandler(int id) {
  Log::Info("Task Complete Requested");
  if (isTaskCompleteUnderway) {
    Log::Warning("Another Task Underway");
    return;
  }
  TaskCompleteRequestEvent.Raise(id);
}

void MergeTaskBoard::CompleteTaskWithItems(int id, std::vector<MergeItem*> items) {
  // Set before StartCompleter, which may finish at once and clear the flag; set afterwards, it
  // would stay true and every later request would be refused.
  isTaskCompleteUnderway = true;
  // A local owner too: with nothing to fly the completion ends inside StartCompleter,
  // which lets go of taskCompleter.
  auto completer = std::make_shared<TaskCompleterWithItems>(std::move(items), FindCard(id), id, gameObject());
  taskCompleter = completer;
  // Subscribed before the start for the same reason: an immediate end would otherwise go unheard.
  completer->ProcessCompletedEvent.Add(this, &MergeTaskBoard::TaskCompletedWithItems);
  completer->StartCompleter();
}

void MergeTaskBoard::TaskCompletedWithItems(int id) {
  // Let go before reporting, so a completion started by the report is not the one dropped;
  // whoever runs the finished fly-in still holds it.
  taskCompleter.reset();
  // Cleared before the event, so that a request made by a listener is not refused.
  isTaskCompleteUnderway = false;
  TaskCompletedEvent.Raise(id);
}

// Hidden cards keep the slot key of their last task, so only active ones are compared; otherwise a
// surplus card could be picked for a reused key.
MergeTaskCard* MergeTaskBoard::FindCard(int id) const {
  for (const Ref<MergeTaskCard>& ref : mergeTaskCards)
    if (MergeTaskCard* card = ref.Get(); card && card->gameObject().activeSelf() && card->GetTaskID() == id)
      return card;
  return nullptr;
}
