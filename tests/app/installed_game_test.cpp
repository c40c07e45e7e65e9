// `cmake --install` of the build into a temporary prefix: the files land where a desktop looks
// for them, and the installed game finds its own content wherever the prefix is moved to.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_run.h"
#include "harness.h"

namespace fs = std::filesystem;

namespace {

// Single quotes keep spaces and `$` in a path from being read by the shell. The path must not
// contain a single quote itself, as none is escaped.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

/// Installs the build under `prefix`; the status of `cmake --install`.
int Install(const fs::path& prefix, const fs::path& log) {
  // Both output streams go to the log, so `SetUp` can show what cmake said when the install fails.
  const std::string command = std::string(MERGE_ARENA_CMAKE) + " --install " + Quoted(MERGE_ARENA_BUILD_DIR) +
                              " --prefix " + Quoted(prefix) + " >" + Quoted(log) + " 2>&1";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

/// Runs `binary <arguments>` with `folder` as the working directory.
GameRunResult RunFrom(const fs::path& folder, const fs::path& binary, const std::string& arguments,
                      const TempDir& dir) {
  const fs::path errFile = dir.path / "stderr.txt";
  // The `&&` keeps the binary from running in the wrong folder: if `cd` fails, its non-zero status
  // is the result. Standard output is thrown away, so `stdoutText` stays empty in what this
  // returns.
  const std::string command = "cd " + Quoted(folder) + " && " + Quoted(binary) + " " + arguments + " 2>" +
                              Quoted(errFile) + " >/dev/null";
  return RunResult(std::system(command.c_str()), errFile);
}

// A set makes the comparison independent of the order in which the folder is listed. Names of
// direct entries are compared, not what the files contain.
std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

/// Width and height from a PNG's header, or zeros when the file is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
  const std::string bytes = ReadText(file);
  // The size check has to come first. The 24 bytes reach to the end of the height, so the
  // comparison at 12 and the reads at 16 and 20 stay inside the string.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto word = [&](size_t at) {
    uint32_t value = 0;
    // The bytes are joined with the highest first: 0, 0, 1, 0 gives 256. Without the cast to
    // `unsigned char`, a byte of 0x80 or more could turn negative and spoil the upper bits.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

class InstalledGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in `SetUp` makes GoogleTest skip the test body, so no test runs against a
    // half-finished install. Each test gets an install of its own and may move or change it.
    ASSERT_EQ(Install(prefix, dir.path / "install.log"), 0) << ReadText(dir.path / "install.log");
  }

  // `dir` must stay declared before `prefix`, because members are initialised in that order and
  // `prefix` is built from `dir.path`.
  TempDir dir;
  const fs::path prefix = dir.path / "prefix";
};

TEST_F(InstalledGameTest, PutsTheGameItsContentADesktopEntryAndAnIconInTheUsualPlaces) {
  // The mask picks out the owner's execute bit, so other permission bits do not matter. A missing
  // file has no permissions and fails here as well.
  EXPECT_EQ(fs::status(prefix / "bin" / "merge-arena").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_EQ(FileNames(prefix / "share" / "merge-arena" / "content"), FileNames(MERGE_ARENA_SOURCE_CONTENT_DIR));
  const std::pair<uint32_t, uint32_t> iconSize{256, 256};
  EXPECT_EQ(PngSize(prefix / "share/icons/hicolor/256x256/apps/merge-arena.png"), iconSize);

  const fs::path entry = prefix / "share/applications/merge-arena.desktop";
  // This needs `desktop-file-validate` on the PATH; without it the shell returns a non-zero status
  // and the check fails.
  const int raw = std::system(("desktop-file-validate " + Quoted(entry) + " >" +
                               Quoted(dir.path / "validate.txt") + " 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadText(dir.path / "validate.txt");
  const std::string text = ReadText(entry);
  // The newlines on both sides make this match a whole line. The command is a bare name with no
  // folder, so the entry does not tie the game to one prefix.
  EXPECT_NE(text.find("\nExec=merge-arena\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=merge-arena\n"), std::string::npos) << text;
}

TEST_F(InstalledGameTest, MovedPrefixRunsHeadlessFromAnotherFolder) {
  const fs::path moved = dir.path / "moved", elsewhere = dir.path / "elsewhere";
  // After the rename nothing is left at the old prefix, so a content path fixed at install time
  // would lead nowhere. The working folder is empty too, which rules out finding the content
  // relative to it.
  fs::rename(prefix, moved);
  fs::create_directories(elsewhere);
  const GameRunResult run = RunFrom(elsewhere, moved / "bin" / "merge-arena",
                                    "--headless --seconds 1 --data-dir " + Quoted(dir.path / "data"), dir);
  EXPECT_EQ(run.status, 0) << run.stderrText;
  EXPECT_TRUE(fs::exists(dir.path / "data" / "log.txt"));
}

// A changed installed copy shows in the game: it reads that copy, not the source tree's.
TEST_F(InstalledGameTest, ReadsTheInstalledContent) {
  const fs::path board = prefix / "share" / "merge-arena" / "content" / "board.json";
  nlohmann::ordered_json content = nlohmann::ordered_json::parse(ReadText(board));
  const int shipped = content["energy"]["maxEnergy"];
  // The new value differs from the source tree's, so the state can match only if the game read
  // this copy. If 100 were shipped, the snapshot would have to say 107.
  content["energy"]["maxEnergy"] = shipped + 7;
  std::ofstream(board, std::ios::trunc) << content.dump();
  SeedPlayedSettings(dir.path / "data");
  const fs::path state = dir.path / "state.json";
  const GameRunResult run = RunFrom(dir.path, prefix / "bin" / "merge-arena",
                                    "--headless --frames 2 --start-scene Main --data-dir " +
                                        Quoted(dir.path / "data") + " --state-out " + Quoted(state),
                                    dir);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(nlohmann::ordered_json::parse(ReadText(state))["energy"]["max"], shipped + 7);
}

}  // namespace
