#include "ui/fail_screen.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

void FailScreen::Initialize() {
  if (CustomButton* button = skipButton.Get()) button->onPointerUpEvent.Add(this, &FailScreen::Skip);
}

void FailScreen::Skip() { FailButtonEvent.Raise(); }

void FailScreen::SetFailText(float percentage) {
  Text* label = failText.Get();
  if (!label) {
    Log::Warning(kMissingTextWarning);
    return;
  }
  // A level without a kill target has no share to show; a percentage outside 0 to 100 or
  // not a number must not reach the integer conversion.
  const float shown = std::isnan(percentage) ? 0 : std::fmax(0.0f, std::fmin(percentage, 100.0f));
  label->text = kFailTextPrefix + std::to_string(static_cast<int>(shown));
}
