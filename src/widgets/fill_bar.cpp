/*
 * Drives the two fills, the tint and the labels of a bar. Both setters first stop the running
 * drain, so at most one routine moves the back fill, and delayedFillRoutine holds its handle.
 */
#include "widgets/fill_bar.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/io/number_format.h"

void FillBar::SetFillAmount(float amount) {
  Image* front = fillBar.Get();
  if (!front) return;
  StopDelayedFill();
  front->SetFillAmount(amount);
  if (Image* back = fillBarBack.Get()) back->SetFillAmount(amount);
}

void FillBar::SetFillAmountDelayed(float amount) {
  Image* front = fillBar.Get();
  if (!front) return;
  StopDelayedFill();
  front->SetFillAmount(amount);
  // Starting from where the back fill stands lets quick hits chain into one drain.
  const Image* back = fillBarBack.Get();
  // Without a back fill, start and end are equal and the routine merely runs the tint.
  delayedFillRoutine = StartRoutine(DelayedFillRoutine(delayTime, back ? back->fillAmount() : amount, amount));
}

void FillBar::SetCharHP(float amount) {
  if (Text* label = charHPText.Get()) label->text = NumberFormat::Format(amount, "F0");
}

void FillBar::SetBlasterBulletsText(float amount) {
  if (Text* label = charRemainingBulletsText.Get()) label->text = NumberFormat::Format(amount, "F0");
}

float FillBar::GetFillAmount() const {
  const Image* front = fillBar.Get();
  return front ? front->fillAmount() : 0;
}

void FillBar::StopDelayedFill() {
  if (delayedFillRoutine) StopRoutine(delayedFillRoutine);
  delayedFillRoutine = {};
}

Routine FillBar::DelayedFillRoutine(float time, float startAmount, float endAmount) {
  if (Image* tint = BarBack.Get()) tint->color = barBackStartColor;
  co_await WaitSeconds(delayFreezeTime);
  // Squared progress: the drain starts slowly and speeds up.
  for (float elapsed = 0; elapsed <= time;) {
    // With a time of 1 and 0.5 elapsed, t is 0.25, so a drain from 0.8 to 0.4 stands at 0.7. A
    // time of 0 gives t = 1 at once and avoids the division.
    const float t = time > 0 ? std::min((elapsed / time) * (elapsed / time), 1.0f) : 1.0f;
    if (Image* back = fillBarBack.Get()) back->SetFillAmount(startAmount + t * (endAmount - startAmount));
    if (Image* tint = BarBack.Get()) tint->color = Color::Lerp(barBackStartColor, barBackEndColor, t);
    elapsed += engine().time().fixedDeltaTime;
    co_await NextFixedStep();
  }
  // Fixed steps rarely land exactly on the end: with a time of 0.05 and steps of 0.02, the last
  // pass has t = 0.64. The exact end values are therefore set here.
  if (Image* back = fillBarBack.Get()) back->SetFillAmount(endAmount);
  if (Image* tint = BarBack.Get()) tint->color = barBackEndColor;
  delayedFillRoutine = {};
}
