#pragma once
// The merge tutorial's chain of phases, each a small TutorialPhase, run strictly in this
// order and never skipped or repeated:
//   Phase0   tap the item stack: the generator comes out          ("reward_taken")
//   Phase1   select the generator, then tap it again to produce  ("first_generated")
//   Phase1_0 select the saber
//   Phase1_1 recycle it                                           ("recycled")
//   Phase1_2 tap the generator, already selected                  ("second_generated")
//   Phase2   drag a crystal of column 3 onto its twin             ("merged")
//   Phase3   drag the level-2 crystal onto the half-locked one    ("unlocked")
//   Phase4   hand in the task                                     ("task_complete")
//   Phase5   the tutorial is done: the home button leads back to the main scene
// Each shows its overlay while it runs. The pointer steps follow the standard input's
// rules, narrowed to the one item the phase names; GeneratorPhase and DragPhase hold the
// steps that two phases share.

#include "catalogue/merge_tutorial_content.h"
#include "tutorial/tutorial_phase.h"

class MergeItem;
class Tile;

/// A phase whose step happens off the board (a button, the task card): it ignores the
/// pointer on the board.
class OffBoardPhase : public TutorialPhase {
 public:
  using TutorialPhase::TutorialPhase;
  void MouseButtonUp() override {}
  void MouseButtonDown() override {}
  void MouseButtonHold() override {}
};

/// A phase that teaches tapping the generator: a press selects it, a release on it,
/// once the press hit the selected item, activates it and starts the next phase.
class GeneratorPhase : public TutorialPhase {
 public:
  using TutorialPhase::TutorialPhase;
  void MouseButtonDown() override;
  void MouseButtonHold() override {}
  void MouseButtonUp() override;

 protected:
  /// Starts the phase that follows the activation.
  virtual void Advance() = 0;
};

/// A phase that teaches one merge by dragging: only items that CanDrag are picked up,
/// and a drop merges only onto a tile that IsTarget.
class DragPhase : public TutorialPhase {
 public:
  using TutorialPhase::TutorialPhase;
  void MouseButtonDown() override;
  void MouseButtonHold() override;
  void MouseButtonUp() override;

 protected:
  virtual bool CanDrag(const MergeItem& item, const Tile& tile) const = 0;
  /// Whether `tile` may take a merge with `held`.
  virtual bool IsTarget(const Tile& tile, const MergeItem& held) const = 0;
  /// Makes the merged item the selection.
  virtual void SelectMerged(MergeItem* merged) = 0;
  /// Starts the phase that follows the merge.
  virtual void Advance() = 0;
};

class Phase0 : public OffBoardPhase {
 public:
  using OffBoardPhase::OffBoardPhase;
  void Start() override;
  void End() override;

 private:
  void StackReleasedHandler();
};

class Phase1 : public GeneratorPhase {
 public:
  using GeneratorPhase::GeneratorPhase;
  void Start() override;
  void End() override;

 protected:
  void Advance() override;
};

class Phase1_0 : public TutorialPhase {
 public:
  using TutorialPhase::TutorialPhase;
  void MouseButtonUp() override {}
  /// Any removable item pressed becomes the selection, unmarked; the saber advances.
  void MouseButtonDown() override;
  void MouseButtonHold() override {}
  void Start() override;
  void End() override;
};

class Phase1_1 : public OffBoardPhase {
 public:
  using OffBoardPhase::OffBoardPhase;
  void Start() override;
  void End() override;

 private:
  void RecycleReleasedHandler();
};

class Phase1_2 : public GeneratorPhase {
 public:
  using GeneratorPhase::GeneratorPhase;
  void Start() override;
  void End() override;

 protected:
  void Advance() override;
};

class Phase2 : public DragPhase {
 public:
  using DragPhase::DragPhase;
  void Start() override;
  void End() override;

 protected:
  bool CanDrag(const MergeItem& item, const Tile& tile) const override;
  bool IsTarget(const Tile& tile, const MergeItem& held) const override;
  void SelectMerged(MergeItem* merged) override;
  void Advance() override;
};

class Phase3 : public DragPhase {
 public:
  using DragPhase::DragPhase;
  void Start() override;
  void End() override;

 protected:
  bool CanDrag(const MergeItem& item, const Tile& tile) const override;
  bool IsTarget(const Tile& tile, const MergeItem& held) const override;
  void SelectMerged(MergeItem* merged) override;
  void Advance() override;
};

class Phase4 : public OffBoardPhase {
 public:
  using OffBoardPhase::OffBoardPhase;
  void Start() override;
  /// Also refills the energy spent on the tutorial's generator taps.
  void End() override;
};

class Phase5 : public OffBoardPhase {
 public:
  /// The main game scene, where the home button leads.
  static constexpr int kMainSceneIndex = 2;

  using OffBoardPhase::OffBoardPhase;
  /// Stores the tutorial as finished and offers the home button.
  void Start() override;
  void End() override;

 private:
  void HomeButtonHandler();
};
