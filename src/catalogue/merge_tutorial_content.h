#pragma once
// MergeTutorialContent: the merge tutorial's authored set-up as tutorial.json gives it: its own
// fixed board, the one task it offers, and what each of its nine phases shows: a line of
// instruction and the object the pointing hand rests on.
//
// The phases look for three catalogue items by name and two positions (TutorialItems);
// the board's lists must provide them.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/board_content.h"
#include "catalogue/merge_task_so.h"

/// The catalogue items and positions the tutorial's phases test.
struct TutorialItems {
  /// The only item the generator steps let the player select and tap.
  static constexpr std::string_view kGenerator = "CrystalGenerator";
  /// The item whose selection leads to the recycle step.
  static constexpr std::string_view kSaber = "Saber";
  /// The item the two drag steps merge.
  static constexpr std::string_view kCrystal = "Crystal";
  /// The column whose crystal the first drag step lets the player pick up.
  static constexpr int kMergeColumn = 3;
  /// The crystal level the second drag step lets the player pick up.
  static constexpr int kUnlockLevel = 2;
};

/// One phase's instruction overlay.
struct TutorialOverlay {
  /// The instruction, one short line.
  std::string text;
  /// The name of the object the hand points at: "Tile_<row>_<col>", "ItemStack",
  /// "RecycleButton", "TaskCard_0/Complete" or "HomeButton"; empty for no hand.
  std::string pointAt;
};

struct MergeTutorialContent {
  /// The phases in chain order, as the overlays are listed.
  static constexpr std::array<std::string_view, 9> kPhaseNames = {
      "Phase0", "Phase1", "Phase1_0", "Phase1_1", "Phase1_2", "Phase2", "Phase3", "Phase4", "Phase5"};

  /// The grid and its starting lists; the tuning beside it is the main board's.
  BoardContent board;
  std::shared_ptr<const MergeTaskSO> task;
  /// One per phase, in kPhaseNames order.
  std::array<TutorialOverlay, kPhaseNames.size()> overlays;
};
