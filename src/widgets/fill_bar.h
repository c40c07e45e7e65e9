#pragma once
// FillBar: a health or ammunition bar. The front fill always shows the latest amount;
// the back fill lingers at the old amount for a moment and then slides after it, so a
// hit reads as a chunk of the bar draining away. Two optional labels show the numbers.

#include "platform/ui/color.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class FillBar : public Component {
 public:
  Ref<Image> fillBar;      ///< the front fill
  Ref<Image> fillBarBack;  ///< the back fill, following the front one after a pause
  Ref<Image> BarBack;      ///< tinted while the back fill moves
  /// Seconds the back fill takes to reach the new amount.
  float delayTime = 0;
  /// Seconds the back fill waits before it starts to move.
  float delayFreezeTime = 0;
  Color barBackStartColor = Color::White();
  Color barBackEndColor = Color::White();
  RoutineHandle delayedFillRoutine;
  Ref<Text> charHPText;                ///< optional
  Ref<Text> charRemainingBulletsText;  ///< optional

  /// Both fills jump to `amount`; a back fill in progress is dropped. Nothing without a front fill.
  void SetFillAmount(float amount);
  /// The front fill jumps to `amount`; the back fill follows from where it stands
  /// after `delayFreezeTime`, over `delayTime`. Nothing without a front fill.
  void SetFillAmountDelayed(float amount);
  /// Shows the health as a whole number.
  void SetCharHP(float amount);
  /// Shows the remaining bullets as a whole number.
  void SetBlasterBulletsText(float amount);
  /// The front fill's amount (0 without a front fill).
  float GetFillAmount() const;

 private:
  Routine DelayedFillRoutine(float time, float startAmount, float endAmount);
  void StopDelayedFill();
};
