/*
 * Checks what reaches the log file and what a LogCapture sees. Log is static and its settings
 * outlast a test, so LogFileTest opens files inside a folder of its own and resets the file and
 * the echo afterwards. The file tests read the file while the log still has it open, which means a
 * line must be on disk as soon as the logging call returns.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, so that sizes and line ends can be compared exactly. A
// file that cannot be opened reads as empty.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class LogFileTest : public testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // Runs before the fixture's members are destroyed, so the log is switched over while the folder
  // still exists.
  void TearDown() override {
    Log::OpenFile({});
    Log::SetEcho(true);
  }

  // Must stay above path, which is initialised from it.
  TempDir folder;
  fs::path path = folder.path / "log.txt";
};

TEST_F(LogFileTest, LinesAreAppendedWithTheirLevel) {
  // The temporary stream closes at the end of the statement, so the old line is on disk before the
  // log opens the file.
  std::ofstream(path) << "info: from the last run\n";
  Log::OpenFile(path);
  Log::Info("Task ID: 1");
  Log::Warning("Board is Full");
  EXPECT_EQ(Contents(path), "info: from the last run\ninfo: Task ID: 1\nwarning: Board is Full\n");
}

// For each kind of entry the log must warn once, write nothing through it and leave it as it was.
TEST_F(LogFileTest, ALinkAFolderOrAPipeInItsPlaceIsRefusedAndLeftAlone) {
  const fs::path outside = folder.path / "outside.txt";
  std::ofstream(outside) << "not the game's";
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"link out of the folder", [&] { fs::create_symlink(outside, path); }},
      {"folder", [&] { fs::create_directory(path); }},
      {"named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the entry of the case before. On a link it removes the link and not its target, and
    // in the first pass there is nothing to remove, which is no error.
    fs::remove(path);
    c.make();
    // Does not follow links, so a link replaced by a regular file would show as a change of kind.
    const fs::file_type kind = fs::symlink_status(path).type();
    LogCapture capture;
    Log::OpenFile(path);  // a pipe must not block here
    Log::Info("a line that goes only to stderr");
    ASSERT_EQ(capture.Warnings().size(), 1u);
    // rfind with position 0 is a starts-with test. The reason after the colon differs from case to
    // case and is left open.
    EXPECT_EQ(capture.Warnings()[0].rfind("Cannot open log file " + path.string() + ": ", 0), 0u)
        << capture.Warnings()[0];
    EXPECT_EQ(fs::symlink_status(path).type(), kind);
    EXPECT_EQ(Contents(outside), "not the game's");
  }
}

TEST_F(LogFileTest, AFullFileIsSetAsideAndANewOneBegun) {
  // A link where the older file goes is replaced, not written through.
  const fs::path outside = folder.path / "outside.txt";
  std::ofstream(outside) << "not the game's";
  fs::create_symlink(outside, folder.path / "log.txt.1");

  Log::OpenFile(path);
  const std::string text(1000, 'x');
  // 6 bytes of "info: ", 1000 of text and the newline make 1007.
  const std::size_t lineBytes = std::string("info: ").size() + text.size() + 1;
  const std::size_t linesPerFile = Log::kMaxFileBytes / lineBytes;
  // The first linesPerFile lines fill the file as far as whole lines fit. The next one would pass
  // the limit, so the file is set aside, and the remaining 10 lines begin the new one.
  for (std::size_t i = 0; i < linesPerFile + 10; ++i) Log::Info(text);
  Log::Info("last");

  EXPECT_EQ(fs::file_size(folder.path / "log.txt.1"), linesPerFile * lineBytes);
  EXPECT_FALSE(fs::is_symlink(folder.path / "log.txt.1"));
  EXPECT_EQ(fs::file_size(path), 10 * lineBytes + std::string("info: last\n").size());
  EXPECT_EQ(Contents(outside), "not the game's");

  // A later run picks up where the file stands and rotates again when it fills.
  Log::OpenFile(path);
  for (std::size_t i = 0; i < linesPerFile; ++i) Log::Info(text);
  EXPECT_LE(fs::file_size(path), Log::kMaxFileBytes);
  EXPECT_LE(fs::file_size(folder.path / "log.txt.1"), Log::kMaxFileBytes);
}

// Four writers with 500 lines each give 2000 lines, no two with the same text. A count of 2000
// together with 2000 distinct texts leaves no room for a lost or repeated line.
TEST(LogTest, LinesFromManyThreadsAllArriveWhole) {
  Log::SetEcho(false);
  constexpr int kThreads = 4, kLines = 500;
  LogCapture log;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the thread may still be reading.
    writers.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) Log::Info("writer " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (std::thread& writer : writers) writer.join();

  ASSERT_EQ(log.Lines().size(), static_cast<size_t>(kThreads * kLines));
  std::map<std::string, int> seen;
  for (const LogLine& line : log.Lines()) ++seen[line.text];
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines)) << "every line once, none torn";
  Log::SetEcho(true);
}
}  // namespace
