// The game binary playing itself with --autoplay on the shipped content, from the main
// menu of a player who has finished the merge tutorial, and the files it leaves behind read
// back by a second run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/game_run.h"
#include "harness.h"
#include "platform/io/save_obj.h"

namespace {

namespace fs = std::filesystem;

// Runs the game through the shell and returns its exit code, or -1 when the shell did not exit
// normally. Standard output is dropped and standard error goes to `errors`. The arguments are not
// quoted, so paths in them must be free of spaces and shell characters.
int RunGame(const std::string& arguments, const fs::path& errors) {
  const std::string command =
      std::string(MERGE_ARENA_BINARY) + " " + arguments + " >/dev/null 2>" + errors.string();
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, not the exit code; on Linux an exit code of 2 arrives as
  // 512 and has to be unpacked.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Parsing without exceptions turns a missing or broken file into a discarded value, which the
// is_object checks then report as a plain test failure.
Json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return Json::parse(in, nullptr, false);
}

TEST(AutoplaySessionTest, FifteenMinutesFromAFreshStartCompleteThreeTasksAndLeaveFilesThatLoad) {
  TempDir dir;
  const fs::path data = dir.path / "data";
  // No board yet; the autoplayer opens it from the main menu.
  SeedPlayedSettings(data);
  // Both runs share the seed, the content and the data folder, so the second one loads what the
  // first one saved. The leading space matters, as this is appended straight after a path.
  const std::string common = " --headless --seed 7 --content-dir " + std::string(MERGE_ARENA_SOURCE_CONTENT_DIR) +
                             " --data-dir " + data.string();
  ASSERT_EQ(RunGame("--autoplay --seconds 900 --now 2026-12-23T12:00:00 --state-out " +
                        (dir.path / "played.json").string() + common,
                    dir.path / "played.txt"),
            0)
      << ReadText(dir.path / "played.txt");
  const Json played = ReadJson(dir.path / "played.json");
  // Without a snapshot the lookups below would throw, so the test stops here.
  ASSERT_TRUE(played.is_object());
  EXPECT_GE(played["tasks"]["completed"].size(), 3u);
  const Json& autoplay = played["autoplay"];
  EXPECT_GE(autoplay["moves"].value("handIn", 0), 3);
  EXPECT_EQ(autoplay["failedMoves"], 0);
  EXPECT_NEAR(played["director"]["seconds"].get<double>(), 900, 0.1);
  EXPECT_GT(autoplay["seconds"].get<double>(), 300) << "the board's half played most of the time";
  EXPECT_GE(played["director"]["levelsWon"].get<int>(), 1) << "and battles between";
  const std::string log = ReadText(data / "log.txt");
  // Looks in the log kept in the data folder, not in the captured standard error.
  EXPECT_NE(log.find("info: Autoplay: hand in task "), std::string::npos);

  for (const char* file : {"Board.data", "MergeSystem.data", "settings.json"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(ReadJson(data / file).is_object());
  }

  // The next start, where the first left off, reads the same game back.
  ASSERT_EQ(RunGame("--start-scene Main --frames 2 --now 2026-12-23T12:15:00 --state-out " + (dir.path / "loaded.json").string() + common,
                    dir.path / "loaded.txt"),
            0)
      << ReadText(dir.path / "loaded.txt");
  const Json loaded = ReadJson(dir.path / "loaded.json");
  ASSERT_TRUE(loaded.is_object());
  // The second run starts at 12:15:00, exactly 900 seconds after the first, and plays two frames
  // without the autoplayer, so the board, stack, tasks, rewards and stats should be unchanged.
  EXPECT_EQ(loaded["board"], played["board"]);
  EXPECT_EQ(loaded["stack"], played["stack"]);
  EXPECT_EQ(loaded["tasks"]["completed"], played["tasks"]["completed"]);
  EXPECT_EQ(loaded["tasks"]["maxID"], played["tasks"]["maxID"]);
  EXPECT_EQ(loaded["rewards"], played["rewards"]);
  EXPECT_EQ(loaded["stats"], played["stats"]);
  // Energy comes back with time, so the second run may hold more than the first one left, but
  // never less.
  EXPECT_GE(loaded["energy"]["total"].get<int>(), played["energy"]["total"].get<int>());
  const std::string loadLog = ReadText(dir.path / "loaded.txt");
  // A load can repair or skip damaged data and still exit with 0, so the messages of such a load
  // are ruled out one by one, and so are the set-aside .corrupt files.
  EXPECT_EQ(loadLog.find("Item Null"), std::string::npos) << loadLog;
  EXPECT_EQ(loadLog.find("unreadable"), std::string::npos) << loadLog;
  EXPECT_EQ(loadLog.find("could not be read"), std::string::npos) << loadLog;
  EXPECT_EQ(loadLog.find("a crash had interrupted"), std::string::npos) << loadLog;
  EXPECT_FALSE(fs::exists(data / "Board.data.corrupt"));
  EXPECT_FALSE(fs::exists(data / "MergeSystem.data.corrupt"));
}

// Nothing is seeded here, so the game starts with an empty data folder and has to get through
// level 0 and the tutorial before it reaches the board, all within 40 seconds.
TEST(AutoplaySessionTest, AFirstStartPlaysTheMergeTutorialAndThenTheBoard) {
  TempDir dir;
  const fs::path data = dir.path / "data";
  ASSERT_EQ(RunGame("--headless --autoplay --seed 7 --seconds 40 --now 2026-12-23T12:00:00 --data-dir " + data.string() +
                        " --state-out " + (dir.path / "played.json").string(),
                    dir.path / "played.txt"),
            0)
      << ReadText(dir.path / "played.txt");
  const Json played = ReadJson(dir.path / "played.json");
  ASSERT_TRUE(played.is_object());
  EXPECT_EQ(played.value("scene", ""), "Main");
  EXPECT_EQ(played["tutorial"], Json({{"moves", 10}, {"failedMoves", 0}})) << "two merges and eight taps";
  EXPECT_EQ(ReadJson(data / "settings.json").value("MergeTutorial", 0), 1);
  const std::string log = ReadText(data / "log.txt");
  const size_t won = log.find("Autoplay: battle: won level 0");
  const size_t tutorial = log.find("Autoplay: tutorial: tap ItemStack");
  const size_t home = log.find("Autoplay: tutorial: tap HomeButton");
  // Only `home` needs this check. A text that is not found gives npos, the largest size_t, so a
  // missing `tutorial` fails the comparison with `home`, and a missing `won` fails the one with
  // `tutorial`.
  ASSERT_NE(home, std::string::npos) << log;
  EXPECT_LT(won, tutorial);
  EXPECT_LT(tutorial, home);
  EXPECT_NE(log.find("Autoplay: tutorial: merge Crystal 2 at "), std::string::npos);
  // The search starts at the tap on HomeButton, so a task handed in earlier would not count.
  EXPECT_NE(log.find("Autoplay: hand in task ", home), std::string::npos) << "the board is played after it";
}

TEST(AutoplaySessionTest, AutoplayAndAScriptCannotShareThePointer) {
  TempDir dir;
  // The script exists and holds a simple tap, so the refusal comes from combining the two options
  // and not from a missing file.
  std::ofstream(dir.path / "play.txt") << "at 0 tap 10 10\n";
  EXPECT_EQ(RunGame("--headless --frames 5 --autoplay --data-dir " + dir.path.string() + " --script " +
                        (dir.path / "play.txt").string(),
                    dir.path / "errors.txt"),
            2);
  // Compares the whole of standard error, so any further output would fail the test too.
  EXPECT_EQ(ReadText(dir.path / "errors.txt"),
            "merge-arena: --script and --autoplay both drive the pointer; use one of them\n");
}

}  // namespace
