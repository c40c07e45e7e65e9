/*
 * Sets a progress fill at once or eases it through a routine, and writes the count label. FillDiff
 * rereads the current fill at each step, so overlapping eases and direct sets build on each
 * other's result.
 */
#include "widgets/progress_bar.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

void ProgressBar::FillProgressBar(float amount) {
  // The object must be active as well, since the ease runs as a routine on it.
  if (fillBar.IsNull() || !gameObject().activeInHierarchy()) {
    Log::Warning("Attach fill bar to progress bar");
    return;
  }
  StartRoutine(FillDiff(amount));
}

void ProgressBar::DirectlyFillProgressBar(float amount) {
  if (Image* fill = fillBar.Get()) fill->SetFillAmount(amount);
}

void ProgressBar::SetProgressText(int count, int maxCount) {
  if (Text* label = progressText.Get()) label->text = std::to_string(count) + " / " + std::to_string(maxCount);
}

Routine ProgressBar::FillDiff(float amount) {
  // Each step closes a growing share of what is left, so the bar eases in.
  for (float elapsed = 0; elapsed <= time;) {
    Image* fill = fillBar.Get();
    if (!fill) co_return;
    // With a time of 1 and 0.5 elapsed, the share is 0.25, so a fill at 0.2 heading for 0.6 moves
    // to 0.3.
    const float share = time > 0 ? std::min((elapsed / time) * (elapsed / time), 1.0f) : 1.0f;
    const float current = fill->fillAmount();
    fill->SetFillAmount(current + share * (amount - current));
    elapsed += engine().time().fixedDeltaTime;
    co_await NextFixedStep();
  }
}
