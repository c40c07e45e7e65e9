/*
 * Writes clips into a cache folder and reads them back, checking that samples return unchanged and
 * that anything doubtful reads as absent. A clip is asked for by fingerprint and frame count, and
 * both must fit what the file says. The tests damage files byte by byte, store samples beyond full
 * scale, and put links, folders and pipes where a file should be. Failure to write is reported by
 * the return value and a single warning, not by an exception.
 */
#include "platform/audio/sound_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {
// Begins with a zero digit, so the expected file name also shows that fingerprints are padded to
// 16 digits.
constexpr std::uint64_t kKey = 0x0123456789abcdefull;
// The samples follow directly after this many bytes; the damage cases count their offsets from it.
constexpr std::size_t kHeaderBytes = 32;

// Stays within -0.5 to 0.5, so the range check on reading has nothing to refuse.
std::vector<float> Wave(int frames) {
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i) samples[i] = 0.5f * std::sin(0.01f * i);
  return samples;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class SoundCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  TempDir temp;
  SoundCache cache{temp.path / "cache"};
  LogCapture log;
};

TEST_F(SoundCacheTest, KeepsSamplesExactlyUnderTheirFingerprint) {
  EXPECT_FALSE(cache.Read(kKey, 1000)) << "nothing kept yet";
  const std::vector<float> samples = Wave(1000);
  ASSERT_TRUE(cache.Write(kKey, samples));
  EXPECT_EQ(cache.PathOf(kKey), temp.path / "cache" / "0123456789abcdef.clip");
  // 32 bytes of header and 1000 samples of 4 bytes each: 4032 bytes.
  EXPECT_EQ(fs::file_size(cache.PathOf(kKey)), kHeaderBytes + 1000 * sizeof(float));
  EXPECT_EQ(cache.Read(kKey, 1000), samples);

  // Another length is another clip, and a new write replaces the old whole.
  EXPECT_FALSE(cache.Read(kKey, 999));
  const std::vector<float> shorter = Wave(10);
  // The same fingerprint means the same file, so the 10 frames take the place of the 1000.
  ASSERT_TRUE(cache.Write(kKey, shorter));
  EXPECT_EQ(cache.Read(kKey, 10), shorter);
  EXPECT_FALSE(cache.Read(kKey, 1000));

  // Nothing but the clip is left in the folder: the temporary was renamed into place.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(cache.Folder())) ++files;
  EXPECT_EQ(files, 1);
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(SoundCacheTest, AClipOfNoFramesReadsBackEmpty) {
  ASSERT_TRUE(cache.Write(kKey, std::vector<float>{}));
  EXPECT_EQ(fs::file_size(cache.PathOf(kKey)), kHeaderBytes);
  const std::optional<std::vector<float>> read = cache.Read(kKey, 0);
  // A clip without frames is a hit with an empty vector, which is different from the empty
  // optional of a miss.
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->empty());
}

// A named change to the bytes of a good file, made in place.
struct Damage {
  const char* what;
  std::function<void(std::string& bytes)> apply;
};

TEST_F(SoundCacheTest, AFileThatFailsAnyCheckReadsAsAbsent) {
  const std::vector<float> samples = Wave(500);
  // The single-byte cases follow the header: the magic from byte 0, the version at 6, the sample
  // rate at 8, the frame count at 12, the fingerprint at 16 and the checksum at 24. The last case
  // changes a byte of the sample with index 10, as 40 / 4 = 10.
  const Damage cases[] = {
      {"cut short", [](std::string& b) { b.resize(b.size() - 1); }},
      {"grown", [](std::string& b) { b.push_back('\0'); }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"header only", [](std::string& b) { b.resize(kHeaderBytes); }},
      {"other magic", [](std::string& b) { b[0] = 'X'; }},
      {"other format version", [](std::string& b) { b[6] ^= 1; }},
      {"other sample rate", [](std::string& b) { b[8] ^= 1; }},
      {"other frame count", [](std::string& b) { b[12] ^= 1; }},
      {"filed under another fingerprint", [](std::string& b) { b[16] ^= 1; }},
      {"checksum wrong", [](std::string& b) { b[24] ^= 1; }},
      {"a sample changed", [](std::string& b) { b[kHeaderBytes + 40] ^= 0x10; }},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes the whole clip again, so each case starts from a good file and shows its own damage
    // only.
    ASSERT_TRUE(cache.Write(kKey, samples));
    std::string bytes = ReadBytes(cache.PathOf(kKey));
    c.apply(bytes);
    WriteBytes(cache.PathOf(kKey), bytes);
    EXPECT_FALSE(cache.Read(kKey, 500));
  }
}

TEST_F(SoundCacheTest, SamplesOutsideFullScaleAreRefusedEvenWithAGoodChecksum) {
  for (float bad : {1.5f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
    std::vector<float> samples = Wave(100);
    samples[50] = bad;
    // Writing accepts the bad value and stores a checksum that matches it, so only the check of
    // the samples themselves can refuse the file.
    ASSERT_TRUE(cache.Write(kKey, samples));
    EXPECT_FALSE(cache.Read(kKey, 100)) << bad;
  }
}

TEST_F(SoundCacheTest, OnlyARegularFileIsRead) {
  ASSERT_TRUE(cache.Write(kKey + 1, Wave(100)));
  fs::create_symlink(cache.PathOf(kKey + 1), cache.PathOf(kKey));
  EXPECT_FALSE(cache.Read(kKey, 100)) << "a link";
  // Removes the link, not the file it points to, and frees the name for the next case.
  fs::remove(cache.PathOf(kKey));
  fs::create_directory(cache.PathOf(kKey));
  EXPECT_FALSE(cache.Read(kKey, 100)) << "a folder";
  fs::remove(cache.PathOf(kKey));
  // Opening a pipe for reading normally blocks until someone writes to it, so a cache that simply
  // opened the path could hang here.
  ASSERT_EQ(::mkfifo(cache.PathOf(kKey).c_str(), 0600), 0);
  EXPECT_FALSE(cache.Read(kKey, 100)) << "a pipe";
}

TEST_F(SoundCacheTest, AFolderThatCannotBeMadeIsWarnedAboutOnce) {
  std::ofstream(temp.path / "file") << "in the way";
  SoundCache blocked(temp.path / "file" / "cache");
  EXPECT_FALSE(blocked.Write(kKey, Wave(10)));
  // Another fingerprint on the same cache fails just the same, but adds no second warning.
  EXPECT_FALSE(blocked.Write(kKey + 1, Wave(10)));
  ASSERT_EQ(log.Warnings().size(), 1u);
  // Searching backwards from position 0 tests for a prefix; the reason after the colon is left
  // open.
  EXPECT_EQ(log.Warnings()[0].rfind("Cannot keep synthesised sounds in " + blocked.Folder().string() + ": ", 0), 0u)
      << log.Warnings()[0];
  EXPECT_FALSE(blocked.Read(kKey, 10));
}

}  // namespace
