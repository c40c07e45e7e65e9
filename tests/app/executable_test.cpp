// The game binary as a player or a script runs it: exit statuses and error lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_run.h"
#include "harness.h"
#include "platform/io/save_obj.h"

namespace {


// Trailing newlines are dropped first, so the text's final newline does not count as an empty last
// line: "a\nb\n" gives "b". Text without an inner newline comes back whole, and empty text stays
// empty.
std::string LastLine(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
  return trimmed.substr(trimmed.rfind('\n') == std::string::npos ? 0 : trimmed.rfind('\n') + 1);
}

TEST(ExecutableTest, HeadlessRunOfTenFramesSucceeds) {
  TempDir dir;
  GameRunResult r = RunGame("--headless --frames 10 --data-dir " + (dir.path / "data").string(), dir);
  EXPECT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(std::filesystem::exists(dir.path / "data" / "log.txt"));
}

TEST(ExecutableTest, MemoryLogHasALineForEveryMinuteOfPlay) {
  TempDir dir;
  const std::filesystem::path log = dir.path / "rss.txt";
  // 150 seconds are two and a half minutes, so lines are due at minutes 0, 1 and 2, and the run
  // ends before minute 3.
  GameRunResult r =
      RunGame("--headless --seconds 150 --data-dir " + (dir.path / "data").string() + " --memory-log " + log.string(), dir);
  ASSERT_EQ(r.status, 0) << r.stderrText;
  std::ifstream in(log);
  std::vector<std::string> minutes;
  // Each line is read as three fields separated by white space, and only the minute is kept
  // because the memory figures vary from run to run. Reading stops at the first incomplete triple.
  for (std::string minute, kib, heap; in >> minute >> kib >> heap;) minutes.push_back(minute);
  EXPECT_EQ(minutes, (std::vector<std::string>{"0", "1", "2"}));

  // The folder `no` is never created, so the log cannot be opened there. Only the last error line
  // is compared, which leaves room for other output before it.
  r = RunGame("--headless --frames 1 --memory-log " + (dir.path / "no" / "rss.txt").string() + " --data-dir " +
                  (dir.path / "data").string(),
              dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(LastLine(r.stderrText), "merge-arena: cannot write memory log " + (dir.path / "no" / "rss.txt").string());
}

TEST(ExecutableTest, UnknownOptionExitsTwoWithOneLine) {
  TempDir dir;
  GameRunResult r = RunGame("--headless --bogus", dir);
  EXPECT_EQ(r.status, 2);
  // The whole of standard error is compared, so an extra line, such as a usage text, would fail
  // the test too.
  EXPECT_EQ(r.stderrText, "merge-arena: unknown option --bogus\n");
}

TEST(ExecutableTest, HelpIsWholeLines) {
  TempDir dir;
  GameRunResult r = RunGame("--help", dir);
  EXPECT_EQ(r.status, 0);
  // Help that was asked for is a normal result: it goes to standard output with status 0, and
  // standard error stays empty.
  EXPECT_TRUE(r.stdoutText.starts_with("usage: merge-arena [options]\n"));
  EXPECT_TRUE(r.stdoutText.ends_with(".\n")) << r.stdoutText;
  EXPECT_EQ(r.stderrText, "");
}

TEST(ExecutableTest, AWindowWithoutADisplayExitsTwoSuggestingHeadless) {
  TempDir dir;
  // No display to reach, no driver asked for; the runtime folder keeps the display probes quiet.
  const std::string noDisplay =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + dir.path.string();
  // `--headless` is left out on purpose, since the run has to try for a window and fail.
  // `noDisplay` is placed before the binary, so `env` clears the display variables for this run
  // only.
  GameRunResult r = RunGame("--frames 3 --data-dir " + (dir.path / "data").string(), dir, noDisplay);
  EXPECT_EQ(r.status, 2);
  // Counting newlines proves there is exactly one line, while the two checks below leave the
  // wording between its start and the hint free.
  EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
  EXPECT_TRUE(r.stderrText.starts_with("merge-arena: no display")) << r.stderrText;
  EXPECT_NE(r.stderrText.find("--headless"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "data" / "Board.data")) << "no game ran";
}

TEST(ExecutableTest, BadScriptLineExitsTwoNamingTheLine) {
  TempDir dir;
  std::ofstream(dir.path / "play.txt") << "at 0 tap 10 10\n# a comment\nat 1 jump 3 4\n";
  GameRunResult r = RunGame("--headless --frames 5 --data-dir " + dir.path.string() + " --script " +
                            (dir.path / "play.txt").string(),
                        dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(LastLine(r.stderrText).find("play.txt:3:"), std::string::npos) << r.stderrText;
}

TEST(ExecutableTest, UnknownTargetExitsTwoWhenTheScriptReachesIt) {
  TempDir dir;
  // The tap is due at 0.1 seconds, well inside the 1-second run, so the script does get as far as
  // the missing target.
  std::ofstream(dir.path / "play.txt") << "at 0.1 tap @NoSuchButton\n";
  GameRunResult r = RunGame("--headless --seconds 1 --data-dir " + dir.path.string() + " --script " +
                            (dir.path / "play.txt").string(),
                        dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(LastLine(r.stderrText).find("NoSuchButton"), std::string::npos) << r.stderrText;
}

TEST(ExecutableTest, StateOutAndScreenshotAreWritten) {
  TempDir dir;
  const auto state = dir.path / "state.json", shot = dir.path / "shot.png";
  GameRunResult r = RunGame("--headless --frames 3 --data-dir " + dir.path.string() + " --state-out " + state.string() +
                            " --screenshot " + shot.string(),
                        dir);
  ASSERT_EQ(r.status, 0) << r.stderrText;
  std::ifstream in(state);
  Json j = Json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  // The snapshot's frame number equals the `--frames` value, so it was taken after the last of the
  // three frames.
  EXPECT_EQ(j["frame"], 3);
  // The size limit is only a rough check that the picture holds more than a bare header; its
  // pixels are not looked at.
  EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

TEST(ExecutableTest, SigtermAndSigintLeaveThroughTheQuitPath) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    const auto data = dir.path / "data", state = dir.path / "state.json";
    // The duration is far longer than the test should need, so that the signal and not the time
    // limit ends the run.
    BackgroundGame game("--headless --start-scene Main --seconds 100000 --data-dir " + data.string() + " --state-out " + state.string(),
                        dir);
    ASSERT_TRUE(game.Started());
    // `Board.data` serves as the sign that the game is up. Without this wait the signal could
    // arrive during start-up, before there is a running game to quit.
    ASSERT_TRUE(game.WaitUntil([&] { return std::filesystem::exists(data / "Board.data"); }));
    const GameRunResult r = game.Stop(signal);
    // `RunResult` gives -1 for a process that a signal killed, so 0 means the game caught the
    // signal and exited by itself.
    EXPECT_EQ(r.status, 0) << r.stderrText;
    EXPECT_TRUE(std::filesystem::exists(state)) << "the snapshot is written after the quit path, on the way out";
  }
}

TEST(ExecutableTest, ASecondGameOnTheSameDataFolderExitsTwoWithOneLine) {
  TempDir dir;
  const auto data = dir.path / "data";
  BackgroundGame first("--headless --start-scene Main --seconds 100000 --data-dir " + data.string(), dir);
  ASSERT_TRUE(first.Started());
  // The second game must not start before the first has the folder in use, or the two would race
  // for it. The first save shows that the first game has got that far.
  ASSERT_TRUE(first.WaitUntil([&] { return std::filesystem::exists(data / "Board.data"); }));

  const GameRunResult second = RunGame("--headless --frames 10 --data-dir " + data.string(), dir);
  EXPECT_EQ(second.status, 2);
  EXPECT_EQ(second.stderrText, "merge-arena: data folder " + data.string() + " is in use by another running game\n");

  // `Stop` returns only after `waitpid`, so the first process is gone by the time the next run
  // asks for the folder.
  EXPECT_EQ(first.Stop(SIGTERM).status, 0);
  EXPECT_EQ(RunGame("--headless --frames 10 --data-dir " + data.string(), dir).status, 0)
      << "the folder is free once the first game has gone";
}

TEST(ExecutableTest, AScriptThatIsNotARegularFileIsRefusedWithOneLine) {
  TempDir dir;
  const auto pipe = dir.path / "pipe.txt", folder = dir.path / "folder.txt";
  // Nothing in this test opens the pipe for writing, so a game that opened it in the ordinary way
  // would wait for a writer that never comes.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directory(folder);
  struct Case {
    std::filesystem::path script;
    const char* problem;
  };
  // `problem` is the end of the expected error line. A folder has its own wording, while the pipe
  // and the device share the general one.
  const Case cases[] = {
      {folder, "is a folder"},
      {pipe, "is not a regular file"},  // would block for ever on a plain read
      {"/dev/zero", "is not a regular file"},  // would read until memory ran out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const GameRunResult r = RunGame(
        "--headless --frames 5 --data-dir " + (dir.path / "data").string() + " --script " + c.script.string(), dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.stderrText, "merge-arena: cannot read script " + c.script.string() + ": " + c.problem + "\n");
  }
}

TEST(ExecutableTest, TemporariesLeftByAKilledSaveAreRemovedAtStart) {
  TempDir dir;
  const auto data = dir.path / "data";
  // The folder is made before the game runs, so that the leftovers are already there when it
  // starts.
  std::filesystem::create_directories(data);
  // Both leftovers have the form dot, save name, dot, six characters, and hold JSON that breaks
  // off. They belong to different saves, so a clean-up that handled one save alone would leave a
  // file behind.
  std::ofstream(data / ".Board.data.k1LLed") << "{\"tileUnits\":[";
  std::ofstream(data / ".MergeSystem.data.Z9z9Z9") << "{";
  const GameRunResult r = RunGame("--headless --frames 3 --data-dir " + data.string(), dir);
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_FALSE(std::filesystem::exists(data / ".Board.data.k1LLed"));
  EXPECT_FALSE(std::filesystem::exists(data / ".MergeSystem.data.Z9z9Z9"));
  // The count in the log matches the two files planted above, and the status checked earlier shows
  // that the cut-off JSON did not stop the start.
  EXPECT_NE(r.stderrText.find("info: Removed temporary files left by interrupted saves: 2\n"), std::string::npos);
}

}  // namespace
