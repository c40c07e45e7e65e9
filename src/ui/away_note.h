#pragma once
// AwayNote: the "while you were away" note. When the main scene starts, it takes what the
// game stored when it last closed (the energy amount and schedule, the generators cooling
// down); when the game loses focus, what it holds then. On the return it tells, in the merge
// screen's banner, how much energy came back and which of those generators are ready now.
// The note waits for the merge screen, stays a few seconds or until a tap, and never takes
// the tap from the board. It only reads the energy store and the generators.
//
// Lives on an object that is always active, made after the board and the energy store, so
// that its first frame sees the board loaded and the energy caught up.

#include <optional>
#include <string>

#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "ui/away_summary.h"
#include "widgets/warning_message.h"

class AwayNote : public Component {
 public:
  // Editor wiring.
  Ref<EnergyManager> energy;
  Ref<MergeBoard> board;
  /// The merge screen; the note shows only while it is up.
  Ref<GameObject> mergeView;
  /// Shows the note and fades it out.
  Ref<WarningMessage> banner;

  /// The note waiting for the merge screen, or empty.
  const std::string& WaitingText() const { return waiting_; }
  /// The note on the screen now, or empty.
  std::string ShownText() const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  /// The latest moment the stored energy schedule proves the game ran, and the amount then.
  std::optional<AwaySummary> StoredEnergy() const;
  /// The generators on the board and in the stack that are cooling down now.
  void AddCoolingGenerators(AwaySummary& summary) const;

  std::optional<AwaySummary> left_;
  bool returned_ = false;  // the catch-up has run; the note is worked out after it
  std::string waiting_;
  bool showing_ = false;
};
