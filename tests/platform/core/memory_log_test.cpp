/*
 * Checks the two memory readings and the file that records them once a minute. The readings depend
 * on the machine and on the rest of the process, so they are held to wide bounds, while the layout
 * of the file is checked exactly.
 */
#include "platform/core/memory_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

// A file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(MemoryLogTest, ReadsThisProcessesResidentMemory) {
  const std::optional<std::int64_t> kib = MemoryLog::ResidentKiB();
  ASSERT_TRUE(kib);
  // A running test program holds at least a megabyte, and far less than a terabyte.
  EXPECT_GT(*kib, 1024);
  // 2^30 KiB is one TiB.
  EXPECT_LT(*kib, std::int64_t{1} << 30);
}

TEST(MemoryLogTest, TheHeapCountsWhatIsAllocatedUntilItIsFreed) {
  const std::optional<std::int64_t> before = MemoryLog::HeapKiB();
  ASSERT_TRUE(before);
  // 16 MiB, or 16384 KiB, filled with a value.
  auto block = std::make_unique<std::vector<char>>(std::size_t{16} << 20, 'x');
  const std::optional<std::int64_t> holding = MemoryLog::HeapKiB();
  ASSERT_TRUE(holding);
  // The slack of 64 KiB, and the 1 MiB allowed after freeing, leave room for other changes in the
  // heap between readings.
  EXPECT_GE(*holding - *before, 16 * 1024 - 64);
  EXPECT_EQ(block->back(), 'x');  // keeps the block from being left out
  block.reset();
  EXPECT_LT(*MemoryLog::HeapKiB(), *holding - 15 * 1024);
}

TEST(MemoryLogTest, WritesOneLinePerMinuteFromMinuteZero) {
  TempDir folder;
  const std::filesystem::path file = folder.path / "rss.txt";
  {
    MemoryLog log(file);
    ASSERT_TRUE(log.Open());
    // 0.016 writes minute 0 and 60.0 writes minute 1; the other samples up to 119.0 fall into
    // minutes already written. 185.0 lies in minute 3 and has to supply the skipped minute 2 as
    // well.
    for (double seconds : {0.016, 30.0, 59.9, 60.0, 60.02, 119.0, 185.0}) log.Sample(seconds);
  }
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 4u);  // minutes 0, 1, 2 (passed over by the long step to 185 s) and 3
  for (std::size_t minute = 0; minute < lines.size(); ++minute) {
    std::istringstream line(lines[minute]);
    std::int64_t written = -1, kib = -1, heap = -1;
    std::string rest;
    line >> written >> kib >> heap >> rest;
    EXPECT_EQ(written, static_cast<std::int64_t>(minute)) << lines[minute];
    EXPECT_GT(kib, 0) << lines[minute];
    EXPECT_GT(heap, 0) << lines[minute];
    // Stays empty only if nothing follows the third number.
    EXPECT_EQ(rest, "") << lines[minute];
  }
}

TEST(MemoryLogTest, StartsTheFileAfreshAndTellsWhenItCannot) {
  TempDir folder;
  const std::filesystem::path file = folder.path / "rss.txt";
  std::ofstream(file) << "old line\n";
  // Sample works without a call to Open. The temporary is gone by the end of the statement, and
  // the single line found next shows that the old content was dropped.
  MemoryLog(file).Sample(0);
  EXPECT_EQ(Lines(file).size(), 1u);
  EXPECT_FALSE(MemoryLog(folder.path / "missing" / "rss.txt").Open());
}

}  // namespace
