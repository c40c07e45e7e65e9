// The game binary as a player or a script runs it: exit statuses and error lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/game_run.h"
#include "harness.h"
#include "platform/io/save_obj.h"

namespace {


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

TEST(ExecutableTest, UnknownOptionExitsTwoWithOneLine) {
  TempDir dir;
  GameRunResult r = RunGame("--headless --bogus", dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.stderrText, "merge-arena: unknown option --bogus\n");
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
  EXPECT_EQ(j["frame"], 3);
  EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

}  // namespace
