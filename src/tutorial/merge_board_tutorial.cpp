/*
 * Builds the grid on waking, then runs first-time setup every visit.
 */
#include "tutorial/merge_board_tutorial.h"

void MergeBoardTutorial::AwakeSetup() { BuildTileGrid(); }

void MergeBoardTutorial::StartSetup() {
  FirstTimeSetup();
  UpdateItemsInBoard();
}
