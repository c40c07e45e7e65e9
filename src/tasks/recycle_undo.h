#pragma once
// RecycleUndo: the short chance to take a recycle back. After an item is recycled its
// button shows for `window` real seconds; a press puts the same item back on its tile
// and takes back the energy it gave, saved as one change. It gives up when the tile has
// been filled or the energy has been spent meanwhile.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/text.h"
#include "tasks/merge_system.h"
#include "widgets/custom_button.h"

class RecycleUndo : public Component {
 public:
  // Editor wiring.
  Ref<MergeSystem> mergeSystem;
  Ref<CustomButton> undoButton;
  /// Optional; counts the seconds left ("Undo 3").
  Ref<Text> label;
  /// Real seconds the undo stays on offer.
  float window = 4;

  /// Puts the last recycled item back and takes its energy back; false when it cannot.
  bool Undo();
  /// Whether an undo is on offer.
  bool IsOffered() const;

  void Awake() override;
  void Update() override;

 private:
  void Offer(const RecycledItem& item);
  void Withdraw();

  RecycledItem last_;
  bool offered_ = false;
  double offeredUntil_ = 0;
};
