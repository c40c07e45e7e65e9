#pragma once
// TriggerContacts: the bookkeeping that turns "these pairs overlap now" into "these pairs
// began to overlap at this step". A pair is told once when it begins; it must stop
// overlapping (or one side leave the world and come back, which gives it a new id) before it
// is told again.

#include <compare>
#include <vector>

#include "platform/physics/physics_handles.h"

struct TriggerContact {
  ColliderId trigger;  ///< the trigger (the lower slot when both are)
  ColliderId other;
  friend bool operator==(const TriggerContact&, const TriggerContact&) = default;
  friend auto operator<=>(const TriggerContact&, const TriggerContact&) = default;
};

class TriggerContacts {
 public:
  /// Starts the list of pairs overlapping at this step.
  void BeginStep() { current_.clear(); }
  void Add(TriggerContact contact) { current_.push_back(contact); }
  /// Ends the step: the pairs that were not overlapping at the step before join `Began`.
  void EndStep();
  /// The pairs that began since the last call, in a stable order; the list empties.
  std::vector<TriggerContact> TakeBegun();

 private:
  std::vector<TriggerContact> previous_;
  std::vector<TriggerContact> current_;
  std::vector<TriggerContact> begun_;
};
