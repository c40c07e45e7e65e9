#pragma once
// ArrowMovement: makes its object bob up and down for ever, 0.7 units over 0.5 s each way.

#include "platform/core/component.h"

class ArrowMovement : public Component {
 public:
  static constexpr float kRise = 0.7f;
  static constexpr float kSeconds = 0.5f;

  void Awake() override;
};
