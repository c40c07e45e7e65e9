// The autoplayer on small boards: what it chooses, that its pointer gestures really do it,
// and how it waits.
#include "app/play/autoplayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autoplay_fixture.h"
#include "ui/view_controller.h"
#include "ui/view_manager.h"

namespace {

using namespace autoplay_test;

// Each test sets up a small board with AutoplayGame, lets the autoplayer run for some simulated
// seconds, and then reads the result from several sides. The log of moves tells what was chosen
// and in which order, while the board, the energy and the completed tasks show that the gestures
// took effect. The player's own counters and its waiting state are checked against the same run.
// Boards are kept so small that the expected choice follows from a few items.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(AutoplayerTest, OpensTheBoardWithTheMainMenusGearBeforeItsFirstMove) {
  AutoplayGame game({.items = {{0, 0, "Gem", 1}, {0, 1, "Gem", 1}}});
  game.Play(3);
  std::vector<std::string> lines;
  // Only lines that begin with the autoplayer's prefix are kept, so other log output cannot shift
  // the two positions checked below.
  for (const std::string& line : game.log.Infos())
    if (line.rfind("Autoplay: ", 0) == 0) lines.push_back(line);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], AutoplayGame::kOpenBoardLine);
  EXPECT_EQ(lines[1], "Autoplay: merge Gem 1 at 0 0 onto 0 1");
  EXPECT_EQ(game.made.viewController->currentView(), game.made.mergeView);
  EXPECT_EQ(game.player.Stats().Moves("merge"), 1) << "opening the board is no move";
}

// Both pairs are mergeable at the start, and the level 1 pair comes first on the board, so
// position alone would give the other order. Four items become two, of levels 3 and 2, which
// leaves no further pair.
TEST(AutoplayerTest, MergesTheHighestLevelFirst) {
  AutoplayGame game({.items = {{0, 0, "Gem", 1}, {0, 1, "Gem", 1}, {1, 0, "Gem", 2}, {1, 1, "Gem", 2}}});
  game.Play(5);
  const std::vector<std::string> expected = {"merge Gem 2 at 1 0 onto 1 1", "merge Gem 1 at 0 0 onto 0 1"};
  const std::vector<std::string> moves = game.Moves();
  ASSERT_GE(moves.size(), 2u);
  // Only the first two entries are compared, because the log may go on once the merges are done.
  EXPECT_EQ(std::vector<std::string>(moves.begin(), moves.begin() + 2), expected);
  EXPECT_EQ(game.ItemAt(1, 1), "Gem 3");
  EXPECT_EQ(game.ItemAt(0, 1), "Gem 2");
  EXPECT_EQ(game.ItemCount(), 2);
  EXPECT_EQ(game.player.Stats().Moves("merge"), 2);
}

// The pair on the top row would merge as well. The half-locked tile wins because merging onto it
// also frees the tile, which the lock checks confirm.
TEST(AutoplayerTest, MergesOntoAHalfLockedTwinToOpenTheBoard) {
  AutoplayGame game({.halfLocked = {{1, 0}}, .items = {{0, 0, "Gem", 1}, {0, 1, "Gem", 1}, {1, 0, "Gem", 1}}});
  game.Play(2);
  ASSERT_FALSE(game.Moves().empty());
  EXPECT_EQ(game.Moves().front(), "merge Gem 1 at 0 0 onto 1 0");
  const Tile* opened = game.made.board->GetTileAt(1, 0);
  EXPECT_FALSE(opened->IsTileHalfLocked() || opened->IsTileLocked());
  EXPECT_EQ(game.ItemAt(1, 0), "Gem 2");
}

TEST(AutoplayerTest, LeavesAloneTheItemsATaskAsksFor) {
  // The task wants one Gem 1 and a Stone the board lacks, so its card never gets ready.
  struct Case {
    int gems;
    int gemOnesLeft;
  };
  // With two gems, a merge would use up the one the task wants, so both stay. With three, two can
  // merge and one Gem 1 is left.
  for (const Case& c : {Case{2, 2}, Case{3, 1}}) {
    SCOPED_TRACE(c.gems);
    GameSetup setup{.tasks = {{{"Gem", 1}, {"Stone", 1}}, {{"Stone", 1}}, {{"Stone", 1}}}};
    for (int i = 0; i < c.gems; ++i) setup.items.push_back({0, i, "Gem", 1});
    AutoplayGame game(setup);
    game.Play(5);
    int gemOnes = 0;
    // Adds one for each tile that still holds a Gem 1; a merged Gem 2 or an empty tile adds
    // nothing.
    for (int col = 0; col < 3; ++col) gemOnes += game.ItemAt(0, col) == "Gem 1";
    EXPECT_EQ(gemOnes, c.gemOnesLeft);
  }
}

// Just the first task can be met: the other two want a Gem 4 that the board lacks. The gem leaves
// its tile when the task is handed in.
TEST(AutoplayerTest, HandsInAReadyTaskWithItsCardsButton) {
  AutoplayGame game({.items = {{0, 0, "Gem", 2}, {2, 2, "Stone", 1}},
                     .tasks = {{{"Gem", 2}}, {{"Gem", 4}}, {{"Gem", 4}}}});
  game.Play(3);
  EXPECT_EQ(game.Completed(), std::vector<int>{1});
  EXPECT_TRUE(Contains(game.Moves(), "hand in task 1 (+10 Health)"));
  EXPECT_EQ(game.ItemAt(0, 0), "");
  EXPECT_TRUE(game.log.HasInfo("Task Complete Requested")) << "the card's button was pressed";
}

// Two tiles take two of the three stones and the third stays on the stack. The two stones lie side
// by side unmerged, so no tile comes free for it.
TEST(AutoplayerTest, TakesFromTheStackWhileATileIsFree) {
  AutoplayGame game({.rows = 1, .cols = 2, .stack = {"Stone", "Stone", "Stone"}});
  game.Play(5);
  EXPECT_EQ(game.player.Stats().Moves("takeFromStack"), 2);
  EXPECT_EQ(game.ItemAt(0, 0), "Stone 1");
  EXPECT_EQ(game.ItemAt(0, 1), "Stone 1");
  EXPECT_EQ(game.made.stack->itemStack.size(), 1u);
}

// The run is long enough to use up a whole cycle of the generator. Energy must not be what stops
// it, so the last checks tell a cooldown from a shortage.
TEST(AutoplayerTest, ActivatesAGeneratorUntilItCoolsDown) {
  AutoplayGame game({.rows = 3, .cols = 3, .items = {{1, 1, "Spring", 1}}});
  game.Play(15);
  const std::vector<std::string> moves = game.Moves();
  // Stops the test here if nothing was logged, since front and back on an empty vector are
  // undefined.
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.front(), "activate Spring 1 at 1 1");
  EXPECT_EQ(game.player.Stats().Moves("activate"), kSpringCycle);
  EXPECT_EQ(game.Energy(), 10 - kSpringCycle * kSpringCost + 1) << "one unit regenerated in 10 s";
  EXPECT_EQ(moves.back(), "wait for a cooldown");
  EXPECT_EQ(game.player.Waiting(), AutoplayWait::Cooldown);
  EXPECT_FALSE(game.player.Stats().energyFirstShort);
}

// The first activation spends the full store of two units. Units then return after 5 and 10
// seconds, so the second activation falls about ten seconds after the first, within the 13 seconds
// played in total.
TEST(AutoplayerTest, WaitsForEnergyAndGoesOnWhenItIsBack) {
  // Two units buy one item; one more unit comes every 5 s.
  AutoplayGame game({.items = {{1, 1, "Spring", 1}}, .maxEnergy = kSpringCost, .restoreDuration = 5});
  game.Play(3);
  EXPECT_EQ(game.player.Stats().Moves("activate"), 1);
  EXPECT_EQ(game.player.Waiting(), AutoplayWait::Energy);
  ASSERT_TRUE(game.player.Stats().energyFirstWait);
  EXPECT_TRUE(game.player.Stats().energyFirstShort);
  EXPECT_TRUE(Contains(game.Moves(), "wait for energy"));
  game.Play(10);
  EXPECT_EQ(game.player.Stats().Moves("activate"), 2);
  EXPECT_GT(game.player.Stats().energyWaitSeconds, 8);
}

// The store holds exactly one activation, so the first one empties it and makes the battery worth
// using.
TEST(AutoplayerTest, UsesAnEnergyItemOnlyWhenTheEnergyIsShort) {
  AutoplayGame game({.items = {{0, 0, "Battery", 1}, {1, 1, "Spring", 1}}, .maxEnergy = kSpringCost});
  game.Play(4);
  const std::vector<std::string> moves = game.Moves();
  ASSERT_GE(moves.size(), 3u);
  EXPECT_EQ(moves[0], "activate Spring 1 at 1 1") << "energy enough for one item: the battery waits";
  EXPECT_EQ(moves[1], "use Battery 1 at 0 0");
  EXPECT_EQ(moves[2], "activate Spring 1 at 1 1");
  // The number of activations is taken from the player's counter, so the sum holds however many
  // fit into the time played.
  EXPECT_EQ(game.Energy(), kSpringCost + kBatteryEnergy - game.player.Stats().Moves("activate") * kSpringCost);
}

TEST(AutoplayerTest, OnAFullBoardRecyclesWhatNoTaskOrTwinNeeds) {
  struct Case {
    const char* name;
    std::vector<Placed> items;
    std::vector<TaskAsk> tasks;
    std::string recycled;
    int energyGained;
  };
  // The one Stone on the board never makes a card ready: every task wants two.
  const TaskAsk twoStones = {{"Stone", 1}, {"Stone", 1}};
  const std::vector<TaskAsk> wantGems = {{{"Gem", 4}, {"Stone", 1}, {"Stone", 1}}, twoStones, twoStones};
  const std::vector<TaskAsk> wantRock = {{{"Rock", 1}, {"Stone", 1}, {"Stone", 1}}, twoStones, twoStones};
  // The item to recycle lies at 0 1 in each case, which lets one check on that tile serve them
  // all. In the second case the Gem 3 goes although the Rock 1 is lower, so a task's need
  // outweighs level. From 10 units, the energy ends at 12, 13 and 12.
  const Case cases[] = {
      {"the chain a task grows towards stays", {{0, 0, "Gem", 2}, {0, 1, "Rock", 1}, {0, 2, "Stone", 1}}, wantGems,
       "recycle Rock 1 at 0 1", 2},
      {"an item a task asks for stays", {{0, 0, "Rock", 1}, {0, 1, "Gem", 3}, {0, 2, "Stone", 1}}, wantRock,
       "recycle Gem 3 at 0 1", 3},
      {"the lowest level goes first", {{0, 0, "Gem", 3}, {0, 1, "Gem", 2}, {0, 2, "Stone", 1}}, wantRock,
       "recycle Gem 2 at 0 1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoplayGame game({.rows = 1, .cols = 3, .items = c.items, .tasks = c.tasks});
    game.Play(3);
    const std::vector<std::string> moves = game.Moves();
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), c.recycled);
    EXPECT_EQ(game.player.Stats().Moves("recycle"), 1) << "a free tile ends the recycling";
    EXPECT_EQ(game.ItemAt(0, 1), "");
    EXPECT_EQ(game.Energy(), 10 + c.energyGained);
  }
}

// The dead end lasts for the whole run, yet it is logged and counted once rather than on every
// frame. The board is full from the start, so the time spent full matches the time played.
TEST(AutoplayerTest, ReportsADeadEndOnceAndCountsIt) {
  // Full, nothing equal, nothing recyclable, nothing to make anything with.
  AutoplayGame game({.rows = 1, .cols = 2, .items = {{0, 0, "Stone", 1}, {0, 1, "Stone", 1}}});
  game.Play(5);
  EXPECT_EQ(game.Moves(), std::vector<std::string>{"dead end: nothing to merge, produce or recycle"});
  EXPECT_EQ(game.player.Stats().deadEnds, 1);
  EXPECT_EQ(game.player.Waiting(), AutoplayWait::DeadEnd);
  EXPECT_NEAR(game.player.Stats().boardFullSeconds, game.player.Stats().seconds, 0.05);
  EXPECT_EQ(game.player.Stats().boardFilledUp, 1);
}

// After the merge a single Gem 2 is left with nothing to pair with, so a dead end is reported
// although the board has free tiles. The move count holds the merge alone: neither opening the
// board nor waiting is listed. A wait for energy that never came is null.
TEST(AutoplayerTest, ReportNamesWhatItDidAndWhatItWaitsFor) {
  AutoplayGame game({.items = {{0, 0, "Gem", 1}, {0, 1, "Gem", 1}}});
  game.Play(3);
  const Json report = game.player.Report();
  EXPECT_EQ(report["moves"], Json({{"merge", 1}}));
  EXPECT_EQ(report["waiting"], "deadEnd");
  EXPECT_EQ(report["deadEnds"], 1);
  EXPECT_TRUE(report["energyFirstWait"].is_null());
  EXPECT_NEAR(report["seconds"].get<double>(), 3, 0.05);
}

}  // namespace
