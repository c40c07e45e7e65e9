/*
 * Helpers the phases share for listening, marking the selection, toggling scene objects and
 * reporting progress.
 */
#include "tutorial/tutorial_phase.h"

#include "analytics/analytics_event.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "tutorial/merge_input_tutorial.h"

void TutorialPhase::StopListening() {
  // Emptied first: a handler may end its phase while this runs.
  std::vector<std::function<void()>> stops;
  // After the swap a nested call finds an empty list, so each stop runs once.
  stops.swap(stopListening_);
  for (const std::function<void()>& stop : stops) stop();
}

void TutorialPhase::MarkSelection(bool selected) const {
  if (MergeItem* item = input->selectedItem.Get(); !MergeInput::IsNull(item)) item->Select(selected);
}

void TutorialPhase::SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.Get()) go->SetActive(shown);
}

void TutorialPhase::Report(const std::string& step, const std::string& logLine) const {
  // Phases report from End, in the middle of a switch; an exception escaping here would keep the
  // successor from starting.
  try {
    AnalyticsEvent::LogEvent(input->engine(), AnalyticsEvent::kProgressionEvent,
                             {{"progression_1", "Tutorial"}, {"progression_2", step}});
  } catch (...) {
  }
  Log::Info(logLine);
}
