/*
 * Checks which text SaveFile loads and what that choice does to the files on disk. Each row of a
 * table gives the state of a folder, the text expected back and the warning expected with it; one
 * test body plays a row by planting the files, loading through a reader that accepts some texts,
 * and then looking at the log and the folder. The body ends with a write, because whether writing
 * is still possible depends on how the load went. A separate test covers the generation a write
 * leaves behind.
 */
#include "platform/io/save_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/log.h"
#include "temp_dir.h"

namespace {

const std::string kName = "Board.data";

// Stands in for a record's reader: texts starting "good" are usable.
struct GoodReader {
  std::optional<std::string> taken;
  // The callback captures this, so the GoodReader must outlive the load that uses it. It sets
  // taken on acceptance alone: after "bad" is refused and "good old" accepted, taken is "good
  // old". The problem text reappears in parentheses in the expected warnings.
  SaveFile::Reader Reader() {
    return [this](const std::string& text, std::string& problem) {
      if (text.rfind("good", 0) != 0) {
        problem = "not good";
        return false;
      }
      taken = text;
      return true;
    };
  }
};

struct LoadCase {
  const char* what;
  // No value means the file is not created at all, which is a different case from an empty file.
  std::optional<std::string> current;
  std::optional<std::string> previous;
  bool corruptNameTaken;  ///< a folder where the unreadable file would be kept
  std::optional<std::string> loaded;
  const char* warning;  ///< "" for none
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.what; }

class SaveFileLoadTest : public testing::TestWithParam<LoadCase> {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  TempDir temp;
  // Members are built in the order they are declared, so temp has to stand before storage, whose
  // initializer reads temp.path.
  Storage storage{temp.path};
  LogCapture log;
};

TEST_P(SaveFileLoadTest, TakesTheCurrentFileElseThePreviousGenerationElseNothing) {
  const LoadCase& c = GetParam();
  if (c.current) {
    ASSERT_TRUE(storage.WriteAll(kName, *c.current));
  }
  if (c.previous) {
    ASSERT_TRUE(storage.WriteAll(SaveFile::PreviousName(kName), *c.previous));
  }
  // A file cannot be renamed onto a folder, so this makes the attempt to keep the unreadable file
  // aside fail.
  if (c.corruptNameTaken) std::filesystem::create_directories(storage.PathOf("Board.data.corrupt") / "in-the-way");

  GoodReader reader;
  EXPECT_EQ(SaveFile::Load(storage, kName, reader.Reader()), c.loaded.has_value());
  EXPECT_EQ(reader.taken, c.loaded);
  // The assertion on the next line guards back(), which is undefined on an empty vector.
  if (*c.warning) {
    ASSERT_FALSE(log.Warnings().empty());
    EXPECT_EQ(log.Warnings().back(), c.warning) << "after Storage's own word on a failed rename";
  } else {
    EXPECT_TRUE(log.Warnings().empty()) << testing::PrintToString(log.Warnings());
  }

  // Uses the same rule as GoodReader. A missing current file does not count as unreadable; the
  // last branch then compares no value with no value, which shows that loading did not create the
  // file.
  const bool unreadable = c.current && c.current->rfind("good", 0) != 0;
  if (unreadable && !c.corruptNameTaken) {
    EXPECT_EQ(storage.ReadAll("Board.data.corrupt"), c.current) << "kept aside";
    EXPECT_FALSE(storage.Exists(kName));
  } else {
    EXPECT_EQ(storage.ReadAll(kName), c.current) << "left where it is";
  }
  EXPECT_EQ(storage.ReadAll(SaveFile::PreviousName(kName)), c.previous) << "the previous generation stays";

  // An unreadable file that could not be kept aside is not overwritten in this run.
  EXPECT_EQ(SaveFile::Write(storage, kName, "good new"), !(unreadable && c.corruptNameTaken));
  if (unreadable && c.corruptNameTaken) {
    EXPECT_EQ(storage.ReadAll(kName), c.current);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileLoadTest,
    testing::Values(
        LoadCase{"first start", std::nullopt, std::nullopt, false, std::nullopt, ""},
        LoadCase{"a first start ignores an old previous file", std::nullopt, "good old", false, std::nullopt, ""},
        LoadCase{"readable", "good now", "good old", false, "good now", ""},
        LoadCase{"unreadable, previous readable", "bad", "good old", false, "good old",
                 "Board.data could not be read (not good); it was kept as Board.data.corrupt and "
                 "Board.data.previous was loaded instead"},
        LoadCase{"unreadable, no previous", "bad", std::nullopt, false, std::nullopt,
                 "Board.data could not be read (not good); it was kept as Board.data.corrupt and a fresh one is "
                 "started"},
        LoadCase{"unreadable, previous unreadable too", "bad", "bad old", false, std::nullopt,
                 "Board.data could not be read (not good); it was kept as Board.data.corrupt and a fresh one is "
                 "started"},
        LoadCase{"unreadable and cannot be kept aside", "bad", "good old", true, "good old",
                 "Board.data could not be read (not good) nor kept aside, so it is not written this session; "
                 "Board.data.previous was loaded instead"},
        LoadCase{"unreadable, cannot be kept aside, no previous", "bad", std::nullopt, true, std::nullopt,
                 "Board.data could not be read (not good) nor kept aside, so it is not written this session; a "
                 "fresh one is started"}),
    [](const testing::TestParamInfo<LoadCase>& info) {
      std::string name;
      // Test names may hold letters, digits and underscores, so "first start" becomes
      // "first_start". The cast matters because isalnum is undefined for negative char values.
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(SaveFileWriteTest, EveryWriteKeepsTheFileItReplaces) {
  TempDir temp;
  Storage storage(temp.path);
  ASSERT_TRUE(SaveFile::Write(storage, kName, "first"));
  ASSERT_TRUE(SaveFile::Write(storage, kName, "second"));
  EXPECT_EQ(storage.ReadAll(kName), "second");
  EXPECT_EQ(storage.ReadAll("Board.data.previous"), "first");
}

}  // namespace
