/*
 * Runs the regular-file reader over real entries in a temporary folder and compares text, error
 * and the missing flag. One table covers paths that exist, where a refusal gives an error text and
 * leaves the flag unset; a second test covers a path with nothing behind it, where the flag is
 * set.
 */
#include "platform/io/file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(FileReaderTest, ReadsOnlyRegularFilesWithinTheCap) {
  TempDir folder;
  const fs::path plain = folder.path / "plain.json";
  std::ofstream(plain) << "{\"a\": 1}";
  // Nothing writes to this pipe, so an ordinary blocking open for reading would hang the test
  // here.
  const fs::path pipe = folder.path / "pipe.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(folder.path / "folder.json");
  fs::create_symlink(plain, folder.path / "link.json");

  struct Case {
    const char* name;
    fs::path path;
    FileReadOptions options;
    bool reads;
    const char* error;
  };
  // The plain file holds 8 bytes, so a cap of 8 still reads it and a cap of 4 does not: the cap is
  // inclusive.
  const Case cases[] = {
      {"plain file", plain, {}, true, ""},
      {"named pipe", pipe, {}, false, "is not a regular file"},
      {"folder", folder.path / "folder.json", {}, false, "is a folder"},
      {"device", "/dev/zero", {}, false, "is not a regular file"},
      {"link followed", folder.path / "link.json", {}, true, ""},
      {"link refused", folder.path / "link.json", {.followLinks = false}, false, "is a symbolic link"},
      {"over the cap", plain, {.maxBytes = 4}, false, "is larger than 4 bytes"},
      {"exactly the cap", plain, {.maxBytes = 8}, true, ""},
  };
  for (const Case& c : cases) {
    const FileReadResult result = ReadRegularFile(c.path, c.options);
    EXPECT_EQ(result.text.has_value(), c.reads) << c.name;
    EXPECT_EQ(result.error, c.error) << c.name;
    EXPECT_FALSE(result.missing) << c.name;
  }
  EXPECT_EQ(*ReadRegularFile(plain).text, "{\"a\": 1}");
}

TEST(FileReaderTest, MissingFileIsToldApart) {
  TempDir folder;
  const FileReadResult result = ReadRegularFile(folder.path / "none.json");
  EXPECT_TRUE(result.missing);
  EXPECT_FALSE(result.text);
}

}  // namespace
