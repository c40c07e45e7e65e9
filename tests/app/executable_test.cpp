// The game binary as a player or a script runs it: exit statuses and error lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "harness.h"
#include "platform/save_obj.h"

namespace {

struct RunResult {
  int status = -1;
  std::string stderrText;
};

RunResult RunGame(const std::string& arguments, const TempDir& dir) {
  const std::string errFile = (dir.path / "stderr.txt").string();
  const std::string command = std::string(MERGE_ARENA_BINARY) + " " + arguments + " 2>" + errFile + " >/dev/null";
  RunResult result;
  int raw = std::system(command.c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(errFile);
  result.stderrText.assign(std::istreambuf_iterator<char>(in), {});
  return result;
}

std::string LastLine(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
  return trimmed.substr(trimmed.rfind('\n') == std::string::npos ? 0 : trimmed.rfind('\n') + 1);
}

TEST(ExecutableTest, HeadlessRunOfTenFramesSucceeds) {
  TempDir dir;
  RunResult r = RunGame("--headless --frames 10 --data-dir " + (dir.path / "data").string(), dir);
  EXPECT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(std::filesystem::exists(dir.path / "data" / "log.txt"));
}

TEST(ExecutableTest, UnknownOptionExitsTwoWithOneLine) {
  TempDir dir;
  RunResult r = RunGame("--headless --bogus", dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.stderrText, "merge-arena: unknown option --bogus\n");
}

TEST(ExecutableTest, BadScriptLineExitsTwoNamingTheLine) {
  TempDir dir;
  std::ofstream(dir.path / "play.txt") << "at 0 tap 10 10\n# a comment\nat 1 jump 3 4\n";
  RunResult r = RunGame("--headless --frames 5 --data-dir " + dir.path.string() + " --script " +
                            (dir.path / "play.txt").string(),
                        dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(LastLine(r.stderrText).find("play.txt:3:"), std::string::npos) << r.stderrText;
}

TEST(ExecutableTest, UnknownTargetExitsTwoWhenTheScriptReachesIt) {
  TempDir dir;
  std::ofstream(dir.path / "play.txt") << "at 0.1 tap @NoSuchButton\n";
  RunResult r = RunGame("--headless --seconds 1 --data-dir " + dir.path.string() + " --script " +
                            (dir.path / "play.txt").string(),
                        dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(LastLine(r.stderrText).find("NoSuchButton"), std::string::npos) << r.stderrText;
}

TEST(ExecutableTest, StateOutAndScreenshotAreWritten) {
  TempDir dir;
  const auto state = dir.path / "state.json", shot = dir.path / "shot.png";
  RunResult r = RunGame("--headless --frames 3 --data-dir " + dir.path.string() + " --state-out " + state.string() +
                            " --screenshot " + shot.string(),
                        dir);
  ASSERT_EQ(r.status, 0) << r.stderrText;
  std::ifstream in(state);
  Json j = Json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["frame"], 3);
  EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

}  // namespace
