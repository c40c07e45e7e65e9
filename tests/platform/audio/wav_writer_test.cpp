/*
 * Writes short clips into a temporary folder and checks what lands on disk, byte by byte for the
 * WAV layout and by file size or presence for exports. Failures are provoked with real files and
 * folders in the way, then read back from the return value and the captured log warnings. The
 * fixture makes a new folder before each test and removes it afterwards.
 */
#include "platform/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {
class WavWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The random suffix keeps test processes that run side by side out of each other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("wav_writer_test_" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Puts a number of up to 4 bytes together lowest byte first, whatever the byte order of the
  // machine. 48000 is stored as 80 BB 00 00 in hex: 0x80 + (0xBB << 8) = 48000. Reading past the
  // end throws through at().
  static std::uint32_t Little(const std::vector<std::uint8_t>& bytes, size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value |= std::uint32_t{bytes.at(at + i)} << (8 * i);
    return value;
  }

  // Does not check its range, so the file size has to be asserted first.
  static std::string Tag(const std::vector<std::uint8_t>& bytes, size_t at) {
    return std::string(bytes.begin() + at, bytes.begin() + at + 4);
  }

  static std::shared_ptr<const AudioClip> Clip(const std::string& name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(name, std::move(samples));
  }

  std::filesystem::path dir;
};

TEST_F(WavWriterTest, WritesA16BitMonoHeaderAndClampedSamples) {
  std::filesystem::path path = dir / "tone.wav";
  ASSERT_TRUE(WriteWav(path, *Clip("tone", {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -2.0f})));
  std::vector<std::uint8_t> bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 44u + 12u);
  EXPECT_EQ(Tag(bytes, 0), "RIFF");
  // The RIFF size leaves out the 8 bytes of its own tag and size field: 44 + 12 - 8 = 48.
  EXPECT_EQ(Little(bytes, 4, 4), 36u + 12u);
  EXPECT_EQ(Tag(bytes, 8), "WAVE");
  EXPECT_EQ(Tag(bytes, 12), "fmt ");
  EXPECT_EQ(Little(bytes, 16, 4), 16u);      // format chunk size
  EXPECT_EQ(Little(bytes, 20, 2), 1u);       // integer PCM
  EXPECT_EQ(Little(bytes, 22, 2), 1u);       // mono
  EXPECT_EQ(Little(bytes, 24, 4), 48000u);   // frames a second
  EXPECT_EQ(Little(bytes, 28, 4), 96000u);   // bytes a second
  EXPECT_EQ(Little(bytes, 32, 2), 2u);       // bytes a frame
  EXPECT_EQ(Little(bytes, 34, 2), 16u);      // bits a sample
  EXPECT_EQ(Tag(bytes, 36), "data");
  EXPECT_EQ(Little(bytes, 40, 4), 12u);
  // Samples are scaled by 32767 and rounded: 0.5 gives 16383.5, stored as 16384. Values beyond 1
  // are held at the limit instead of wrapping to the opposite sign, and -1 gives -32767, so both
  // sides reach equally far.
  const std::int16_t expected[] = {0, 32767, -32767, 16384, 32767, -32767};
  for (size_t i = 0; i < std::size(expected); ++i) {
    // The cast brings back the sign, which Little leaves as a large positive number.
    EXPECT_EQ(static_cast<std::int16_t>(Little(bytes, 44 + 2 * i, 2)), expected[i]) << i;
  }
}

TEST_F(WavWriterTest, ExportsEveryClipByName) {
  // Neither folder exists yet, so the export has to create the parent as well.
  std::filesystem::path out = dir / "sounds" / "nested";
  ASSERT_TRUE(ExportSounds(out, {Clip("Swing", std::vector<float>(100, 0.1f)),
                                 Clip("MergeLv3", std::vector<float>(7, -0.1f))}));
  EXPECT_EQ(std::filesystem::file_size(out / "Swing.wav"), 44u + 200u);
  EXPECT_EQ(std::filesystem::file_size(out / "MergeLv3.wav"), 44u + 14u);
}

TEST_F(WavWriterTest, ANameThatIsNoPlainFileNameIsSkipped) {
  LogCapture log;
  std::filesystem::path out = dir / "sounds";
  // The result is false although "Kept" is written: a bad name fails the export as a whole but
  // does not stop the clips after it. The bad names here are the one with a folder in it and the
  // empty one, which makes two warnings.
  EXPECT_FALSE(ExportSounds(out, {Clip("../escaped", {0.1f}), Clip("Kept", {0.1f}), Clip("", {0.1f})}));
  EXPECT_FALSE(std::filesystem::exists(dir / "escaped.wav"));
  EXPECT_TRUE(std::filesystem::exists(out / "Kept.wav"));
  EXPECT_TRUE(log.HasWarning("Skipping a sound whose name is no plain file name: \"../escaped\""));
  EXPECT_EQ(log.Warnings().size(), 2u);
}

TEST_F(WavWriterTest, AFolderThatCannotBeMadeIsReported) {
  LogCapture log;
  // An ordinary file stands where a parent folder is needed, so creating the folder must fail.
  std::ofstream(dir / "plain_file") << "x";
  EXPECT_FALSE(ExportSounds(dir / "plain_file" / "sounds", {Clip("Kept", {0.1f})}));
  ASSERT_EQ(log.Warnings().size(), 1u);
  // rfind with position 0 tests for a prefix; the rest of the message is left open.
  EXPECT_EQ(log.Warnings()[0].rfind("Cannot create sound folder ", 0), 0u);
}

TEST_F(WavWriterTest, AFileThatCannotBeWrittenIsReported) {
  LogCapture log;
  std::filesystem::create_directories(dir / "Taken.wav");  // a folder where the file should go
  EXPECT_FALSE(WriteWav(dir / "Taken.wav", *Clip("Taken", {0.1f})));
  EXPECT_TRUE(log.HasWarning("Cannot write sound file " + (dir / "Taken.wav").string()));
}
}  // namespace
