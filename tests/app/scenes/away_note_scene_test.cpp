// The "while you were away" note in the main scene over the shipped content: the game is left
// (closed and started again, or put in the background) with some energy spent and a generator
// cooling down, and comes back after a while.
#include "app/scenes/away_note_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_scene_harness.h"
#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "merge/merge_item.h"
#include "merge/merge_item_generator.h"
#include "platform/ui/event_system.h"
#include "ui/away_note.h"
#include "ui/view_manager.h"

namespace {

// The opening board's generator, at its shipped place.
constexpr const char* kGeneratorTile = "Tile_4_3";

struct AwayHarness : MainSceneHarness {
  MergeItemGenerator& Generator() {
    return *made.board->GetTileAt(4, 3)->GetItemInTile()->gameObject().GetComponent<MergeItemGenerator>();
  }
  /// What the player leaves behind: energy spent, and perhaps the generator cooling down.
  void Leave(int spend, bool coolGenerator) {
    if (spend > 0) made.energy->UseEnergy(spend);
    if (coolGenerator) Generator().CooldownStart();
    made.board->SaveBoard();
  }
  /// Closes the game, moves the clock by `seconds` and starts it again, on the main menu.
  void Restart(double seconds) {
    clock.Advance(seconds);
    engine.scenes().LoadNow(MainScene::kName);
    Step();
  }
  void OpenMergeScreen() {
    made.viewManager->GoToMergeView();
    Step();
  }
  /// The merge screen after half an hour away with energy missing: the note is up.
  void ShowANote() {
    Leave(40, false);
    Restart(1800);
    OpenMergeScreen();
    ASSERT_NE(made.awayNote->ShownText(), "");
  }
};

struct Case {
  const char* name;
  int spend;
  bool coolGenerator;
  double awaySeconds;
  std::string expected;
};

TEST(AwayNoteSceneTest, ARestartAfterAWhileTellsWhatCameBackOnTheMergeScreen) {
  // The shipped store regenerates one unit a minute; the first falls due a minute after the
  // spend, so half an hour away brings back 29. The crystal rock cools down for 90 seconds.
  const std::vector<Case> cases = {
      {"under two minutes", 10, true, 110, ""},
      {"half an hour", 40, false, 1800, "While you were away\n+29 energy"},
      {"regeneration stops at the maximum", 5, false, 1800, "While you were away\n+5 energy"},
      {"full when it closed", 0, false, 1800, ""},
      {"a generator got ready", 0, true, 1800, "While you were away\nReady: Crystal Rock"},
      {"both", 40, true, 1800, "While you were away\n+29 energy\nReady: Crystal Rock"},
      {"clock set back", 40, true, -1800, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AwayHarness h;
    ASSERT_EQ(h.content.merge.board.energy.restoreDuration, 60);
    h.Leave(c.spend, c.coolGenerator);
    h.Restart(c.awaySeconds);
    EXPECT_EQ(h.made.awayNote->WaitingText(), c.expected) << "waits on the main menu";
    EXPECT_EQ(h.made.awayNote->ShownText(), "");
    h.OpenMergeScreen();
    EXPECT_EQ(h.made.awayNote->ShownText(), c.expected);
    EXPECT_GE(h.made.energy->totalEnergy(), h.made.energy->maxEnergy - c.spend);
  }
}

TEST(AwayNoteSceneTest, AFreshGameHasNoNote) {
  AwayHarness h;
  EXPECT_EQ(h.made.awayNote->ShownText(), "");
  EXPECT_EQ(h.made.awayNote->WaitingText(), "");
}

TEST(AwayNoteSceneTest, ComingBackFromTheBackgroundTellsItToo) {
  AwayHarness h;
  h.Leave(40, true);
  h.engine.SetFocus(false);
  h.clock.Advance(1800);
  h.engine.SetFocus(true);
  h.Step();
  EXPECT_EQ(h.made.awayNote->ShownText(), "While you were away\n+29 energy\nReady: Crystal Rock");

  // A short absence after it says nothing more.
  h.engine.SetFocus(false);
  h.clock.Advance(60);
  h.engine.SetFocus(true);
  h.Step();
  EXPECT_EQ(h.made.awayNote->WaitingText(), "");
}

TEST(AwayNoteSceneTest, ATapEndsTheNoteAndStillReachesTheBoard) {
  AwayHarness h;
  ASSERT_NO_FATAL_FAILURE(h.ShowANote());
  h.Tap(*CentreOfNamedObject(h.scene(), kGeneratorTile));
  EXPECT_EQ(h.made.awayNote->ShownText(), "");
  EXPECT_EQ(h.made.input->selectedItem.Get(), h.made.board->GetTileAt(4, 3)->GetItemInTile());
}

TEST(AwayNoteSceneTest, TheNoteGoesAwayByItselfAndDoesNotComeBack) {
  AwayHarness h;
  ASSERT_NO_FATAL_FAILURE(h.ShowANote());
  h.StepSeconds(20);
  EXPECT_EQ(h.made.awayNote->ShownText(), "");
  EXPECT_EQ(h.scene().Find("AwayNote"), nullptr) << "hidden";
  h.made.viewManager->GoToMainMenu();
  h.Step();
  h.OpenMergeScreen();
  EXPECT_EQ(h.made.awayNote->ShownText(), "");
}

}  // namespace
