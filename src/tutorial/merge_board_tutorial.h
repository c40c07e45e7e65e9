#pragma once
// MergeBoardTutorial: the merge tutorial's board. Every visit sets up the same fixed board
// from its starting lists, and it never reads or writes Board.data, so the player's own
// board is untouched however the tutorial ends.

#include "merge/merge_board.h"

class MergeBoardTutorial : public MergeBoard {
 public:
  /// The tile grid only: there is no save file.
  void AwakeSetup() override;
  /// The starting stack and board items and the lock lists, none of it saved.
  void StartSetup() override;
  /// Nothing: the tutorial board is never stored.
  void SaveBoard() override {}
  /// Nothing: the tutorial board is never read back.
  void LoadBoard() override {}
};
