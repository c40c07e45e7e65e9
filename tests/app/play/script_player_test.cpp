/*
 * Feeds parsed scripts to a ScriptPlayer frame by frame and compares the actions it returns with
 * the expected ones. Each call to Due takes the clock and a resolver that turns object names into
 * positions; the fixture supplies both, and keeps the clock running from one Run to the next. The
 * tests pin down when a command is due, how a gesture spreads over several frames, which commands
 * wait for it, and how the script ends by running out, by quit or by a name that cannot be found.
 */
#include "app/play/script_player.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
constexpr float kStep = 1.0f / 60.0f;

// A script that does not parse fails the test here, and an empty player is returned so that the
// test can go on.
ScriptPlayer PlayerFor(std::string_view text) {
  Parsed<InputScript> parsed = ParseScript(text, "script.txt");
  EXPECT_TRUE(parsed.value) << parsed.error;
  return ScriptPlayer(parsed.value.value_or(InputScript{}));
}

// These builders leave the field their kind does not use empty, so a whole action can be compared
// with ==.
ScriptAction Press(Vec2 p) { return {ScriptActionKind::Press, p, {}}; }
ScriptAction Move(Vec2 p) { return {ScriptActionKind::Move, p, {}}; }
ScriptAction Release(Vec2 p) { return {ScriptActionKind::Release, p, {}}; }
ScriptAction Key(std::string name) { return {ScriptActionKind::Key, {}, std::move(name)}; }
ScriptAction Screenshot(std::string file) { return {ScriptActionKind::Screenshot, {}, std::move(file)}; }
ScriptAction Quit() { return {ScriptActionKind::Quit, {}, {}}; }

// Steps frames the way a headless run does: unscaled time summed from float steps.
class ScriptPlayerTest : public ::testing::Test {
 protected:
  // The clock moves before the player is asked, so element 0 is at 1/60 s, not at 0, and element i
  // is at (i + 1)/60 s. A command at 1 s thus shows up in element 59 of a first Run.
  std::vector<std::vector<ScriptAction>> Run(ScriptPlayer& player, int frames) {
    std::vector<std::vector<ScriptAction>> perFrame;
    for (int i = 0; i < frames; ++i) {
      time_ += kStep;
      perFrame.push_back(player.Due(time_, resolver_));
    }
    return perFrame;
  }

  // The transparent comparison lets find take a string_view without building a string.
  std::map<std::string, Vec2, std::less<>> objects_;
  // Names asked for, in order, including those not found. Tests use it to prove when a lookup
  // happens and that it is not repeated.
  std::vector<std::string> lookups_;
  // Reads objects_ at the time of the call, so a test can move an object between frames and see
  // which position the player uses.
  ScriptPlayer::Resolver resolver_ = [this](std::string_view name) -> std::optional<Vec2> {
    lookups_.emplace_back(name);
    auto found = objects_.find(name);
    if (found == objects_.end()) return std::nullopt;
    return found->second;
  };
  double time_ = 0;
};

TEST_F(ScriptPlayerTest, TapPressesWhenDueAndReleasesOnTheNextFrame) {
  ScriptPlayer player = PlayerFor("at 1 tap 100 200\n");
  auto frames = Run(player, 62);
  for (int i = 0; i < 59; ++i) EXPECT_TRUE(frames[i].empty()) << "frame " << i + 1;
  EXPECT_EQ(frames[59], (std::vector{Press({100, 200})}));
  EXPECT_EQ(frames[60], (std::vector{Release({100, 200})}));
  EXPECT_TRUE(frames[61].empty());
  EXPECT_TRUE(player.Finished());
}

// The clock is a sum of rounded steps and may land a hair below the due time. A gap of a
// ten-millionth of a second is forgiven; a thousandth is not.
TEST_F(ScriptPlayerTest, ACommandIsDueWhenTheClockRoundsJustShortOfIt) {
  ScriptPlayer player = PlayerFor("at 1 key A\n");
  EXPECT_TRUE(player.Due(0.999, resolver_).empty());
  EXPECT_EQ(player.Due(0.9999999, resolver_), (std::vector{Key("A")}));
}

TEST_F(ScriptPlayerTest, TapReleasesWhereItPressedEvenIfTheObjectMoves) {
  objects_["PlayButton"] = {540, 1500};
  ScriptPlayer player = PlayerFor("at 0 tap @PlayButton\n");
  EXPECT_EQ(player.Due(0, resolver_), (std::vector{Press({540, 1500})}));
  objects_["PlayButton"] = {0, 0};
  EXPECT_EQ(player.Due(kStep, resolver_), (std::vector{Release({540, 1500})}));
  // A single lookup for press and release: the position found at the press is kept for the lift.
  EXPECT_EQ(lookups_, (std::vector<std::string>{"PlayButton"}));
}

TEST_F(ScriptPlayerTest, DragMovesAlongTheLineEveryFrameAndReleasesAtTheEnd) {
  objects_["Tile_0_0"] = {100, 100};
  ScriptPlayer player = PlayerFor("at 0.5 drag @Tile_0_0 400 700 0.25\n");
  Vec2 from{100, 100}, to{400, 700};
  auto frames = Run(player, 29);
  for (const auto& frame : frames) EXPECT_TRUE(frame.empty());

  frames = Run(player, 1);  // frame 30, t = 0.5
  EXPECT_EQ(frames[0], (std::vector{Press(from)}));

  // 0.25 s at 60 frames a second: moves on the 14 frames after the press, release on the 15th.
  frames = Run(player, 16);
  // Progress after the press is (i + 1)/15, so the first move is at (120, 140) and the seventh, at
  // 7/15, has x = 240. The fifteenth step reaches the full duration and gives a release instead of
  // a move.
  for (int i = 0; i < 14; ++i) {
    ASSERT_EQ(frames[i].size(), 1u) << "frame " << i;
    const ScriptAction& move = frames[i][0];
    EXPECT_EQ(move.kind, ScriptActionKind::Move) << "frame " << i;
    float progress = (i + 1) * kStep / 0.25f;
    Vec2 expected = from + (to - from) * progress;
    EXPECT_NEAR(move.position.x, expected.x, 0.5f) << "frame " << i;
    EXPECT_NEAR(move.position.y, expected.y, 0.5f) << "frame " << i;
  }
  // Halfway through, the finger is halfway along.
  EXPECT_NEAR(frames[6][0].position.x, 100 + 300 * 7.0f / 15.0f, 0.5f);
  EXPECT_EQ(frames[14], (std::vector{Release(to)}));
  EXPECT_TRUE(frames[15].empty());
  EXPECT_TRUE(player.Finished());
}

// One frame of 1/60 s already outlasts 0.001 s, so there is no move in between. Press and release
// must still fall on separate frames.
TEST_F(ScriptPlayerTest, ADragShorterThanAFrameStillReleasesOnALaterFrame) {
  ScriptPlayer player = PlayerFor("at 0 drag 0 0 10 10 0.001\n");
  auto frames = Run(player, 3);
  EXPECT_EQ(frames[0], (std::vector{Press({0, 0})}));
  EXPECT_EQ(frames[1], (std::vector{Release({10, 10})}));
  EXPECT_TRUE(frames[2].empty());
}

TEST_F(ScriptPlayerTest, PointerCommandsWaitForTheGestureAndComeOneAFrame) {
  ScriptPlayer player = PlayerFor(
      "at 0 drag 0 0 60 0 0.05\n"  // press, 2 moves, release
      "at 0 press 5 5\n"
      "at 0 move 6 6\n"
      "at 0 release 7 7\n"
      "at 0 tap 8 8\n");
  // 0.05 s is three frames, so the drag reaches x = 20 and 40 and lifts at 60. The other commands
  // are all due at 0 as well, but each takes its turn: one pointer action a frame, nine in all,
  // and then an empty frame.
  auto frames = Run(player, 10);
  std::vector<std::vector<ScriptAction>> expected = {
      {Press({0, 0})}, {Move({20, 0})}, {Move({40, 0})}, {Release({60, 0})}, {Press({5, 5})},
      {Move({6, 6})},  {Release({7, 7})}, {Press({8, 8})}, {Release({8, 8})}, {},
  };
  ASSERT_EQ(frames.size(), expected.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].size(), expected[i].size()) << "frame " << i;
    for (size_t j = 0; j < frames[i].size(); ++j) {
      EXPECT_EQ(frames[i][j].kind, expected[i][j].kind) << "frame " << i;
      EXPECT_NEAR(frames[i][j].position.x, expected[i][j].position.x, 0.01f) << "frame " << i;
      EXPECT_NEAR(frames[i][j].position.y, expected[i][j].position.y, 0.01f) << "frame " << i;
    }
  }
}

TEST_F(ScriptPlayerTest, KeysAndScreenshotsDoNotWaitForThePointerButKeepFileOrder) {
  ScriptPlayer player = PlayerFor(
      "at 0 drag 0 0 10 0 0.05\n"
      "at 0 screenshot mid_drag.png\n"
      "at 0 key Space\n"
      "at 0 key C\n"
      "at 0 tap 1 1\n"
      "at 0 key Escape\n");
  auto frames = Run(player, 6);
  // The screenshot and the first two keys pass while the drag is still held. The tap has to wait
  // for the drag to lift, and Escape, being below the tap in the file, waits behind it until frame
  // 4.
  EXPECT_EQ(frames[0], (std::vector{Press({0, 0}), Screenshot("mid_drag.png"), Key("Space"), Key("C")}));
  EXPECT_EQ(frames[1].size(), 1u);  // the drag's moves
  EXPECT_EQ(frames[2].size(), 1u);
  EXPECT_EQ(frames[3], (std::vector{Release({10, 0})}));
  EXPECT_EQ(frames[4], (std::vector{Press({1, 1}), Key("Escape")}));
  EXPECT_EQ(frames[5], (std::vector{Release({1, 1})}));
}

TEST_F(ScriptPlayerTest, QuitEndsTheScript) {
  ScriptPlayer player = PlayerFor("at 0 key A\nat 0 quit\nat 0 key B\nat 1 tap 1 1\n");
  EXPECT_FALSE(player.Finished());
  // 70 frames run past 1 s, so the tap would have come due had quit not dropped everything after
  // it, including key B at the same time.
  auto frames = Run(player, 70);
  EXPECT_EQ(frames[0], (std::vector{Key("A"), Quit()}));
  EXPECT_TRUE(player.Finished());
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_TRUE(frames[i].empty());
  EXPECT_FALSE(player.Error());
}

TEST_F(ScriptPlayerTest, FinishesOnlyWhenTheLastGestureHasLifted) {
  // Press on frame 1, moves on 2 and 3, release on 4. The command has already started on frame 1,
  // yet the player is not finished until the finger is up.
  ScriptPlayer player = PlayerFor("at 0 drag 0 0 1 1 0.05\n");
  Run(player, 1);
  EXPECT_FALSE(player.Finished());
  Run(player, 2);
  EXPECT_FALSE(player.Finished());
  Run(player, 1);
  EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayerTest, AnEmptyScriptIsFinishedAtOnce) {
  ScriptPlayer player = PlayerFor("# nothing\n");
  EXPECT_TRUE(player.Finished());
  EXPECT_TRUE(player.Due(0, resolver_).empty());
}

TEST_F(ScriptPlayerTest, NamesAreLookedUpWhenTheirCommandStarts) {
  objects_["ItemStack"] = {900, 1700};
  ScriptPlayer player = PlayerFor("at 0 tap @ItemStack\nat 1 press @ItemStack\n");
  Run(player, 2);
  EXPECT_EQ(lookups_, (std::vector<std::string>{"ItemStack"}));
  objects_["ItemStack"] = {10, 20};  // the stack moved before the second command
  auto frames = Run(player, 60);
  // Two frames have already run, so element 57 of this Run is frame 60, at 1 s. The new position
  // shows that the name is not resolved ahead of time or remembered from the tap.
  EXPECT_EQ(frames[57], (std::vector{Press({10, 20})}));
  EXPECT_EQ(lookups_.size(), 2u);
}

TEST_F(ScriptPlayerTest, AnUnresolvableNameStopsTheScriptWithItsLine) {
  objects_["Tile_0_0"] = {1, 1};
  ScriptPlayer player = PlayerFor(
      "at 0 tap 5 5\n"
      "# then drag onto a card that is not there\n"
      "at 0.1 drag @Tile_0_0 @TaskCard_3/Complete 0.5\n"
      "at 1 key A\n");
  // The tap uses frames 1 and 2, and 0.1 s is frame 6, so nothing has gone wrong after five.
  auto frames = Run(player, 5);
  EXPECT_FALSE(player.Error());
  frames = Run(player, 1);  // t = 0.1 reaches the drag
  // Tile_0_0 does exist, but both ends are resolved before the press goes out, so a drag with no
  // target never leaves a finger held down.
  EXPECT_TRUE(frames[0].empty());
  ASSERT_TRUE(player.Error());
  EXPECT_EQ(*player.Error(), "script.txt:3: no active object named 'TaskCard_3/Complete'");
  EXPECT_TRUE(player.Finished());
  // These frames run past 1 s: the key does not fire after the error, and the error stays as it
  // was.
  frames = Run(player, 60);
  for (const auto& frame : frames) EXPECT_TRUE(frame.empty());
  EXPECT_EQ(*player.Error(), "script.txt:3: no active object named 'TaskCard_3/Complete'");
}

TEST_F(ScriptPlayerTest, AStartPointThatCannotBeFoundIsTheOneNamed) {
  ScriptPlayer player = PlayerFor("at 0 drag @Missing @AlsoMissing 1\n");
  player.Due(0, resolver_);
  ASSERT_TRUE(player.Error());
  EXPECT_EQ(*player.Error(), "script.txt:1: no active object named 'Missing'");
  // The start is looked up first, and its failure ends the work before the end point is tried.
  EXPECT_EQ(lookups_, (std::vector<std::string>{"Missing"}));
}
}  // namespace
