#include "app/boot/fps_counter.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/text.h"

void FPSCounter::Start() {
  InvokeRepeating([this] { GetFPS(); }, 0.1, 0.6);
}

void FPSCounter::GetFPS() {
  const double frameTime = engine().time().unscaledDeltaTime;
  // Frame times this small or smaller would overflow an int.
  constexpr double kShortestFrame = 1e-6;
  // The frame time is kept as a float, which puts a 60th of a second a hair above it: the
  // rate is truncated only past that rounding, so 60 frames a second read as 60, not 59.
  constexpr double kFloatRounding = 1e-4;
  fpsValue = frameTime >= kShortestFrame ? static_cast<int>(1.0 / frameTime + kFloatRounding) : 0;
  if (Text* label = fpsText.Get()) label->text = "FPS: " + std::to_string(fpsValue);
}
