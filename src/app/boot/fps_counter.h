#pragma once
// FPSCounter: a small frame-rate label ("FPS: 60"), refreshed 0.1 s after its first frame
// and then every 0.6 s from the unscaled frame time. A frame of no length (the first one,
// or a zero step) shows 0 rather than dividing by zero.

#include "platform/core/component.h"
#include "platform/core/object.h"

class Text;

class FPSCounter : public Component {
 public:
  Ref<Text> fpsText;
  int fpsValue = 0;

  void Start() override;
  /// Reads the frame rate and shows it.
  void GetFPS();
};
