#pragma once
// ProgressBar: the battle screen's level progress, eased toward each new amount, with
// a "count / maximum" label.

#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class ProgressBar : public Component {
 public:
  Ref<Image> fillBar;
  Ref<Text> progressText;
  /// Seconds one eased fill takes.
  float time = 1.0f;

  /// Eases the fill toward `amount`; earlier eases keep running and all act on the
  /// same fill. Needs a fill image and an active bar, else logs a warning.
  void FillProgressBar(float amount);
  /// Sets the fill to `amount` at once.
  void DirectlyFillProgressBar(float amount);
  /// "3 / 10" for a count of 3 out of 10.
  void SetProgressText(int count, int maxCount);

 private:
  Routine FillDiff(float amount);
};
