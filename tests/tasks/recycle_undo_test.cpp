// Taking a recycle back: the same item returns to its tile and the energy it gave is taken
// back, while the offer lasts and only when both are still there to undo.
#include "tasks/recycle_undo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_scene_harness.h"
#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "merge/merge_item.h"
#include "merge/tile.h"
#include "platform/core/game_object.h"

namespace {

// The reference to the undo component is bound while the harness is constructed, so "InfoPanel"
// with its RecycleUndo must already be in the scene by then. The tile and the energy baseline stay
// unset until Recycle has run, and OnTile dereferences the tile, so call Recycle first.
struct UndoHarness : MainSceneHarness {
  RecycleUndo& undo = *scene().Find("InfoPanel")->GetComponent<RecycleUndo>();
  Tile* tile = nullptr;
  int energyBefore = 0;

  /// Recycles a "Crystal" of level 5 (worth 2 energy) from a free open tile.
  void Recycle() {
    MergeBoard& board = *made.board;
    tile = board.GetFirstEmptyTile();
    ASSERT_NE(tile, nullptr);
    MergeItem* item = board.AddItem(tile->GetRow(), tile->GetCol(), "Crystal", 5, false);
    board.UpdateItemsInBoard();
    made.input->SelectItem(item);
    // Read after selecting and before recycling, so the baseline leaves out the 2 energy gained
    // and an undo must return exactly to it.
    energyBefore = made.energy->totalEnergy();
    made.tasks.mergeSystem->RecycleSelectedItem();
    Step();
    ASSERT_EQ(made.energy->totalEnergy(), energyBefore + 2);
    ASSERT_FALSE(tile->IsTileFilled());
  }
  std::string OnTile() const {
    const MergeItem* item = tile->GetItemInTile();
    return item ? item->GetItemName() + " " + std::to_string(item->GetItemLevel()) : "";
  }
};

TEST(RecycleUndoTest, UndoPutsTheItemBackOnItsTileAndTakesTheEnergyBack) {
  UndoHarness h;
  h.Recycle();
  EXPECT_TRUE(h.undo.IsOffered());
  EXPECT_TRUE(h.undo.undoButton->gameObject().activeSelf());
  EXPECT_TRUE(h.undo.Undo());
  EXPECT_EQ(h.OnTile(), "Crystal 5");
  EXPECT_EQ(h.made.energy->totalEnergy(), h.energyBefore);
  EXPECT_FALSE(h.undo.IsOffered()) << "one undo per recycle";
  EXPECT_FALSE(h.undo.Undo());
  // A frame runs before the save file is read back. A missing file reads as empty text, so the
  // search fails the expectation instead of throwing.
  h.Step();
  EXPECT_NE(h.storage.ReadAll(MergeBoard::saveFileName).value_or("").find("\"Crystal\""), std::string::npos);
}

TEST(RecycleUndoTest, NothingIsUndoneOnceTheChanceHasGone) {
  struct Case {
    const char* what;
    std::function<void(UndoHarness&)> meanwhile;
  };
  // Each case breaks one condition: waiting 0.2 seconds past the window, putting "Saber 1" on the
  // tile, or asking to use all energy but 1, which is less than the 2 to be taken back.
  const Case cases[] = {
      {"the offer ran out", [](UndoHarness& h) { h.StepSeconds(h.undo.window + 0.2); }},
      {"the tile was filled",
       [](UndoHarness& h) { h.made.board->AddItem(h.tile->GetRow(), h.tile->GetCol(), "Saber", 1, false); }},
      {"the energy was spent", [](UndoHarness& h) { h.made.energy->UseEnergy(h.made.energy->totalEnergy() - 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UndoHarness h;
    h.Recycle();
    c.meanwhile(h);
    // Taken after the interference, so the refused undo is compared with that state: "Saber 1" for
    // the filled tile, empty text for the other cases.
    const std::string onTile = h.OnTile();
    const int energy = h.made.energy->totalEnergy();
    EXPECT_FALSE(h.undo.Undo());
    EXPECT_EQ(h.OnTile(), onTile);
    EXPECT_EQ(h.made.energy->totalEnergy(), energy);
    EXPECT_FALSE(h.undo.undoButton->gameObject().activeSelf());
  }
}

}  // namespace
