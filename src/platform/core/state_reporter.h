#pragma once
// StateReporter: a component that adds its part to the --state-out snapshot of the game.

#include "platform/io/save_obj.h"

class StateReporter {
 public:
  virtual ~StateReporter() = default;
  /// Adds this component's members to `state` (one top-level key or a few).
  virtual void ReportState(Json& state) const = 0;
};
