#pragma once
// HitEffect: a short-lived effect object, such as a blaster shot's impact ring. Each time it
// becomes active it plays again and removes itself `lifetime` seconds later.

#include "platform/core/component.h"

class HitEffect : public Component {
 public:
  float lifetime = 0.3f;

  void OnEnable() override;
};
