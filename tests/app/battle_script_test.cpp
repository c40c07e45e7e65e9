// One battle from the main menu, played through the game binary by seeded scripts on the
// shipped content: a level won and claimed, and a level lost and skipped. What the saves,
// the stored settings, the analytics file and the state snapshot say afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/board_json.h"
#include "app/game_run.h"
#include "platform/io/save_obj.h"

namespace {

namespace fs = std::filesystem;

// A player on level 1 with the merge tutorial done, playing from the main menu.
struct BattleRun {
  TempDir dir;
  fs::path data = dir.path / "data";
  fs::path state = dir.path / "state.json";
  Json board = ReadJson(fs::path(MERGE_ARENA_SOURCE_CONTENT_DIR) / "board.json");

  BattleRun() { SeedPlayedSettings(data); }

  /// Plays `script` headless on seed 7 with the test keys, from `startScene`; the snapshot
  /// it left.
  Json Play(const std::string& script, const std::string& startScene = "Main") {
    const fs::path file = dir.path / "battle.txt";
    std::ofstream(file) << script;
    const GameRunResult run = RunGame("--headless --start-scene " + startScene +
                                          " --test-keys --seed 7 --seconds 200 --now 2026-12-23T12:00:00 --data-dir " +
                                          data.string() + " --script " + file.string() + " --state-out " +
                                          state.string(),
                                      dir);
    EXPECT_EQ(run.status, 0) << run.stderrText;
    return ReadJson(state);
  }

  /// The "InGame/<level>/<status>" of every battle level's progression event sent.
  std::vector<std::string> ProgressionLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadText(data / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);) {
      const Json event = Json::parse(line, nullptr, false);
      if (!event.is_object() || event.value("event", "") != "ProgressionEvent") continue;
      const Json& p = event["parameters"];
      if (p.value("progression_1", "") != "InGame") continue;
      lines.push_back(p.value("progression_1", "") + "/" + p.value("progression_2", "") + "/" +
                      p.value("progression_status", ""));
    }
    return lines;
  }
  Json Stored() const { return ReadJson(data / "settings.json"); }
  float StoredLevel() const { return Stored().value("CurrentLevel", -1.0f); }
  /// The energy after one level's cost was spent at `playedAt` and units came back until `quitAt`.
  int EnergyAfterPlay(double playedAt, double quitAt) const {
    const Json& energy = board["energy"];
    const int regained = static_cast<int>(std::floor((quitAt - playedAt) / energy["restoreDuration"].get<double>()));
    return energy["maxEnergy"].get<int>() - energy["energyUsagePerLevel"].get<int>() + regained;
  }
};

TEST(BattleScriptTest, PlayWinAndClaimPayTheRewardsAndOpenTheNextLevel) {
  BattleRun run;
  // The character fights on its own; the stick walks it a little on the way.
  const Json state = run.Play(
      "at 0.5 tap @PlayButton\n"
      "at 1 drag @Joystick 540 1450 1.5\n"
      "at 100 tap @ClaimButton\n"
      "at 101 quit\n");
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["scene"], "Main");
  EXPECT_EQ(state["view"], "MainMenu");
  EXPECT_EQ(state["level"]["currentLevel"], 2);
  EXPECT_EQ(run.StoredLevel(), 2);
  EXPECT_EQ(state["energy"]["total"], run.EnergyAfterPlay(0.5, 101));
  EXPECT_EQ(run.ProgressionLines(), (std::vector<std::string>{"InGame/Level1/Complete"}));

  // The level's reward items, then its chests, pushed onto the stack above what the board
  // started with; the save lists the stack top first.
  const Json level = ReadJson(fs::path(MERGE_ARENA_SOURCE_CONTENT_DIR) / "levels.json")["levels"][1];
  std::vector<std::string> expected;
  for (const char* list : {"rewardItems", "chests"})
    for (const Json& reward : level.value(list, Json::array()))
      expected.insert(expected.begin(), reward["chain"].get<std::string>() + std::to_string(reward["level"].get<int>()));
  ASSERT_FALSE(expected.empty()) << "level 1 pays rewards";
  for (auto it = run.board["stackItems"].rbegin(); it != run.board["stackItems"].rend(); ++it)
    expected.push_back((*it)["chain"].get<std::string>() + std::to_string((*it)["level"].get<int>()));
  const Json saved = ReadJson(run.data / "Board.data");
  ASSERT_TRUE(saved.is_object());
  std::vector<std::string> stack;
  for (const Json& item : saved["stackItemSaveObjs"])
    stack.push_back(item["itemName"].get<std::string>() + std::to_string(item["itemLevel"].get<int>()));
  EXPECT_EQ(stack, expected);
  EXPECT_EQ(state["stack"].size(), stack.size());
}

TEST(BattleScriptTest, ALossShowsTheFailScreenAndSkipRebuildsTheSameLevel) {
  BattleRun run;
  // Each test hit hurts the character and every enemy alike: it falls after twenty.
  std::string script = "at 0.5 tap @PlayButton\n";
  for (int i = 0; i < 22; ++i) script += "at " + std::to_string(4 + 0.1 * i) + " key Space\n";
  const Json lost = run.Play(script + "at 12 quit\n");
  ASSERT_TRUE(lost.is_object());
  EXPECT_EQ(lost["view"], "FailScreen");
  EXPECT_GT(lost["level"]["progress"].get<double>(), 0);
  EXPECT_TRUE(lost["enemies"].empty()) << "the enemies left are gone";
  EXPECT_EQ(run.ProgressionLines(), (std::vector<std::string>{"InGame/Level1/Fail"}));

  // The same again, and skip.
  fs::remove_all(run.data);
  SeedPlayedSettings(run.data);
  const Json skipped = run.Play(script + "at 12 tap @SkipButton\nat 13 quit\n");
  ASSERT_TRUE(skipped.is_object());
  EXPECT_EQ(skipped["view"], "MainMenu");
  EXPECT_EQ(skipped["level"]["currentLevel"], 1);
  EXPECT_EQ(skipped["level"]["deadEnemyCount"], 0);
  EXPECT_EQ(skipped["character"]["alive"], true) << "a new character";
  EXPECT_EQ(run.StoredLevel(), 1);
  EXPECT_EQ(skipped["energy"]["total"], run.EnergyAfterPlay(0.5, 13));
}

TEST(BattleScriptTest, AFirstRunAcceptsThePolicyWinsLevelZeroForFreeAndTheGearThenOpensTheTutorial) {
  BattleRun run;
  fs::remove_all(run.data);
  const Json state = run.Play(
      "at 5 tap @AcceptButton\n"
      "at 11.5 tap @PlayButton\n"
      "at 60 tap @ClaimButton\n"
      "at 62 tap @GearButton\n"
      "at 63 quit\n",
      "Loading");
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["scene"], "MergeTutorial") << "a level won, the tutorial not yet done";
  const Json stored = run.Stored();
  EXPECT_EQ(stored["PP"], 1);
  EXPECT_EQ(stored["MergeTutorial"], 0);
  EXPECT_EQ(stored["CurrentLevel"], 1);
  const int full = run.board["energy"]["maxEnergy"].get<int>();
  EXPECT_EQ(stored.value("totalEnergy", full), full) << "level 0 costs nothing";
  EXPECT_EQ(run.ProgressionLines(), (std::vector<std::string>{"InGame/Level0/Complete"}));
  // Level 0 pays nothing into the stack.
  EXPECT_EQ(ReadJson(run.data / "Board.data")["stackItemSaveObjs"].size(), run.board["stackItems"].size());
}

}  // namespace
