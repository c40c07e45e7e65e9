/*
 * Tests Storage, which maps names to files under a root folder, by comparing its answers with what
 * the folder really holds. A write puts its text in a temporary beside the target and renames that
 * over it; a hook runs between the two steps, where tests inspect, abort or hold up the write.
 * Where the background writer is started, calls return before the disk has changed, so those tests
 * keep apart what Storage answers and what a direct look at the file shows.
 */
#include "platform/io/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {
class StorageTest : public testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  /// Every name in the data folder, hidden temporaries included.
  std::set<std::string> FolderContents() const {
    // The iterator gives names in no fixed order, and a set makes the comparison independent of
    // it. Comparing the complete set also exposes a forgotten temporary or link.
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(storage.Root()))
      names.insert(entry.path().filename().string());
    return names;
  }

  TempDir temp;
  // One level below the temporary folder, so the root does not exist until Storage creates it, and
  // tests have a place for files outside the root. It must stay declared between temp and storage,
  // as each initializer uses the member before it.
  fs::path root = temp.path / "data";
  Storage storage{root};
  LogCapture log;
};

TEST_F(StorageTest, CreatesItsFolderAndRoundTripsTextExactly) {
  EXPECT_TRUE(fs::is_directory(root));
  // The length is passed because the text has a null byte at index 8, where a plain C string would
  // end. The byte 0xff is not valid UTF-8, so any treatment as text would show too.
  const std::string bytes("{\"a\":1}\n\0\xff tail", 14);
  ASSERT_TRUE(storage.WriteAll("Board.data", bytes));
  EXPECT_TRUE(storage.Exists("Board.data"));
  EXPECT_EQ(storage.ReadAll("Board.data"), bytes);
  // An empty text makes an empty file, which reads as "" and not as nothing.
  ASSERT_TRUE(storage.WriteAll("Board.data", ""));
  EXPECT_EQ(storage.ReadAll("Board.data"), "");
  EXPECT_EQ(FolderContents(), std::set<std::string>{"Board.data"});
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(StorageTest, WriteReplacesTheOldFileWhole) {
  ASSERT_TRUE(storage.WriteAll("MergeSystem.data", std::string(10'000, 'x')));
  // Overwriting in place without cutting the file would leave 9,995 of the old characters after
  // "short".
  ASSERT_TRUE(storage.WriteAll("MergeSystem.data", "short"));
  EXPECT_EQ(storage.ReadAll("MergeSystem.data"), "short");
  EXPECT_EQ(FolderContents(), std::set<std::string>{"MergeSystem.data"});
}

TEST_F(StorageTest, MissingFileReadsAsNothingWithoutAWarning) {
  EXPECT_FALSE(storage.Exists("Board.data"));
  EXPECT_EQ(storage.ReadAll("Board.data"), std::nullopt);
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(StorageTest, ReadsTakeOnlyRegularFilesUnderTheCapAndSayWhy) {
  ASSERT_TRUE(storage.WriteAll("Board.data", "0123456789"));
  // Opening a pipe that has no writer would block, so Read has to find out the type without
  // waiting on it.
  ASSERT_EQ(::mkfifo((root / "settings.json").c_str(), 0600), 0);
  fs::create_directory(root / "MergeSystem.data");
  struct Case {
    const char* name;
    std::size_t cap;
    const char* error;
  };
  const Case cases[] = {
      {"settings.json", Storage::kMaxReadBytes, "is not a regular file"},
      {"MergeSystem.data", Storage::kMaxReadBytes, "is a folder"},
      {"Board.data", 9, "is larger than 9 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    const FileReadResult file = storage.Read(c.name, c.cap);
    EXPECT_FALSE(file.text);
    // An entry that exists but cannot be used is told apart from a missing one: there is no text,
    // missing is false and the error gives the reason.
    EXPECT_FALSE(file.missing);
    EXPECT_EQ(file.error, c.error);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Cannot read " + (root / c.name).string() + ": " + c.error});
  }
  EXPECT_EQ(storage.ReadAll("Board.data", 10), "0123456789");
}

TEST_F(StorageTest, LeftoverTemporariesAreRemovedAndNothingElse) {
  // What a kill between writing a temporary and renaming it leaves, or between linking the
  // previous generation and renaming the link, beside what must stay.
  const fs::path outside = temp.path / "outside.txt";
  std::ofstream(outside) << "x";
  // The first three are leftovers: a dot, a name, then a dot and six letters or digits, or the
  // ending ".link". Each of the others misses one part: ".Board.data.abc" has three characters,
  // ".Board.data.a1-2c3" has a dash, ".link" has no name before the ending, and two lack the
  // leading dot.
  for (const char* name : {".Board.data.a1B2c3", ".settings.json.ZZZZZZ", ".Board.data.previous.link", "Board.data",
                           ".hidden", ".Board.data.abc", "Board.data.a1B2c3", ".Board.data.a1-2c3", ".link",
                           "Board.data.previous.link"})
    std::ofstream(root / name) << "x";
  // Both names fit the pattern, but a folder and a symbolic link are not regular files, so they
  // stay.
  fs::create_directory(root / ".saves.AAAAAA");
  fs::create_symlink(outside, root / ".log.txt.BBBBBB");

  EXPECT_EQ(storage.RemoveLeftoverTemporaries(), 3);
  EXPECT_EQ(FolderContents(),
            (std::set<std::string>{"Board.data", ".hidden", ".Board.data.abc", "Board.data.a1B2c3", ".Board.data.a1-2c3",
                                   ".link", "Board.data.previous.link", ".saves.AAAAAA", ".log.txt.BBBBBB"}));
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(StorageTest, InterruptedWriteLeavesThePreviousFileByteIdentical) {
  const std::string previous = "{\"tileUnits\":[1,2,3]}";
  ASSERT_TRUE(storage.WriteAll("Board.data", previous));
  bool interrupted = false;
  storage.SetBeforeReplaceHook([&](const fs::path& temporary) {
    // At the last moment before the swap the new text is complete beside the old file,
    // and the old file has not been touched.
    interrupted = true;
    // The temporary has to share the target's folder, because a rename can swap files in one step
    // within a single file system but not across two.
    EXPECT_EQ(temporary.parent_path(), root);
    std::ifstream in(temporary, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"tileUnits\":[]}");
    EXPECT_EQ(storage.ReadAll("Board.data"), previous);
    // Ends the write as if it had been cut off here. Unlike after a real kill, Storage can still
    // clean up, so the folder listing below must not show the temporary.
    return false;
  });
  EXPECT_FALSE(storage.WriteAll("Board.data", "{\"tileUnits\":[]}"));
  EXPECT_TRUE(interrupted);
  EXPECT_EQ(storage.ReadAll("Board.data"), previous);
  EXPECT_EQ(FolderContents(), std::set<std::string>{"Board.data"});
  EXPECT_EQ(log.Warnings().size(), 1u);

  storage.SetBeforeReplaceHook(nullptr);
  EXPECT_TRUE(storage.WriteAll("Board.data", "{\"tileUnits\":[]}"));
  EXPECT_EQ(storage.ReadAll("Board.data"), "{\"tileUnits\":[]}");
}

TEST_F(StorageTest, FailedReplaceRemovesTheTemporaryAndReportsIt) {
  // A folder where the file should be: the final rename fails.
  fs::create_directory(root / "Board.data");
  // The file inside proves that the folder was not emptied or removed to make room for the new
  // file.
  std::ofstream(root / "Board.data" / "keep") << "x";
  EXPECT_FALSE(storage.WriteAll("Board.data", "text"));
  EXPECT_TRUE(fs::exists(root / "Board.data" / "keep"));
  EXPECT_EQ(FolderContents(), std::set<std::string>{"Board.data"});
  EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(StorageTest, WriteIntoAVanishedFolderFailsWithAWarning) {
  fs::remove_all(root);
  EXPECT_FALSE(storage.WriteAll("Board.data", "text"));
  EXPECT_EQ(log.Warnings().size(), 1u);
  // The root is created when the Storage is built. A later write does not bring it back.
  EXPECT_FALSE(fs::exists(root));
}

TEST_F(StorageTest, NamesThatLeaveTheFolderAreRefused) {
  const fs::path outside = temp.path / "outside";
  const std::string absolute = outside.string();
  // Joining an absolute path to the root would drop the root altogether. "saves/../../outside"
  // begins inside and then climbs out, so the whole path has to be weighed and not just its start.
  // With the null byte, system calls would stop reading at "Board.data" and act on another name
  // than the one given.
  const std::string names[] = {"", absolute, "../outside", "saves/../../outside", "..",
                               std::string("Board.data\0x", 12)};
  for (const std::string& name : names) {
    SCOPED_TRACE("'" + name + "'");
    log.Clear();
    // An empty path is the sign of refusal.
    EXPECT_TRUE(storage.PathOf(name).empty());
    EXPECT_FALSE(storage.WriteAll(name, "evil"));
    EXPECT_FALSE(storage.Exists(name));
    EXPECT_EQ(storage.ReadAll(name), std::nullopt);
    EXPECT_FALSE(storage.Remove(name));
    EXPECT_FALSE(storage.Rename(name, "x"));
    // Rename has two names, and either one can lead outside, so the refused name is tried in both
    // places.
    EXPECT_FALSE(storage.Rename("x", name));
    EXPECT_FALSE(log.Warnings().empty());
  }
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_TRUE(FolderContents().empty());
}

TEST_F(StorageTest, NamesMayUseSubfoldersInside) {
  fs::create_directory(root / "saves");
  EXPECT_EQ(storage.PathOf("saves/Board.data"), root / "saves" / "Board.data");
  ASSERT_TRUE(storage.WriteAll("saves/Board.data", "x"));
  // A leading "./" leads to the same file as the plain name.
  EXPECT_EQ(storage.ReadAll("./saves/Board.data"), "x");
}

TEST_F(StorageTest, RenameReplacesTheTargetToKeepACorruptFileAside) {
  // An older kept file is already there. The rename replaces it, so the newest broken file is the
  // one that remains.
  ASSERT_TRUE(storage.WriteAll("Board.data.corrupt", "older"));
  ASSERT_TRUE(storage.WriteAll("Board.data", "{broken"));
  EXPECT_TRUE(storage.Rename("Board.data", "Board.data.corrupt"));
  EXPECT_FALSE(storage.Exists("Board.data"));
  EXPECT_EQ(storage.ReadAll("Board.data.corrupt"), "{broken");
  EXPECT_TRUE(log.Warnings().empty());

  EXPECT_FALSE(storage.Rename("Missing.data", "Other.data"));
  EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(StorageTest, RemoveDeletesAndAMissingFileIsFine) {
  ASSERT_TRUE(storage.WriteAll("analytics.jsonl", "{}"));
  EXPECT_TRUE(storage.Remove("analytics.jsonl"));
  EXPECT_FALSE(storage.Exists("analytics.jsonl"));
  // What the caller wants, no file of that name, already holds, so this succeeds without a
  // warning. Renaming a missing file, in contrast, fails with one.
  EXPECT_TRUE(storage.Remove("analytics.jsonl"));
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(StorageTest, AWriteCanKeepTheFileItReplacesAsThePreviousGeneration) {
  const std::string previous = "Board.data.previous";
  ASSERT_TRUE(storage.WriteAll("Board.data", "one", previous));
  EXPECT_FALSE(storage.Exists(previous)) << "nothing to keep yet";
  ASSERT_TRUE(storage.WriteAll("Board.data", "two", previous));
  // Each write moves the generations on by one: "two" sets "one" aside, then "three" sets "two"
  // aside, and "one" is gone.
  ASSERT_TRUE(storage.WriteAll("Board.data", "three", previous));
  EXPECT_EQ(storage.ReadAll("Board.data"), "three");
  EXPECT_EQ(storage.ReadAll(previous), "two");
  EXPECT_EQ(FolderContents(), (std::set<std::string>{"Board.data", previous}));

  // A crash just before the swap leaves two whole files, both the one still current.
  storage.SetBeforeReplaceHook([&](const fs::path&) {
    // The previous generation is updated before the swap, so "two" has already given way to
    // "three" at this moment while the current name still holds "three" as well.
    EXPECT_EQ(storage.ReadAll(previous), "three");
    return false;
  });
  EXPECT_FALSE(storage.WriteAll("Board.data", "four", previous));
  EXPECT_EQ(storage.ReadAll("Board.data"), "three");
  EXPECT_EQ(log.Warnings().size(), 1u) << "only the interrupted write";

  // Both names are one file now; keeping it again leaves no link behind.
  storage.SetBeforeReplaceHook(nullptr);
  // When two names are links to the same file, a POSIX rename of one onto the other does nothing
  // and reports success. The helper link would therefore remain in the folder unless it is removed
  // separately.
  ASSERT_TRUE(storage.WriteAll("Board.data", "four", previous));
  EXPECT_EQ(storage.ReadAll(previous), "three");
  EXPECT_EQ(FolderContents(), (std::set<std::string>{"Board.data", previous}));
}

TEST_F(StorageTest, AFileWhoseWritingWasStoppedIsNeverWritten) {
  ASSERT_TRUE(storage.WriteAll("settings.json", "{broken"));
  // The stop applies to one name. The refused write still returns false, so a caller can notice it
  // even without a warning.
  storage.StopWriting("settings.json");
  EXPECT_TRUE(storage.IsWritingStopped("settings.json"));
  EXPECT_FALSE(storage.WriteAll("settings.json", "{}"));
  EXPECT_EQ(storage.ReadAll("settings.json"), "{broken");
  EXPECT_TRUE(log.Warnings().empty()) << "stopping it was the time to say so";
  EXPECT_TRUE(storage.WriteAll("Board.data", "{}")) << "other files are written as before";
}
}  // namespace

// With the background writer -------------------------------------------------------------

namespace background {

// Goes past Storage, whose own reads also take the queue into account. A missing file gives ""
// here, the same as an empty one.
std::string OnDisk(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(StorageTest, ReadsSeeTheWritesStillQueued) {
  std::ofstream(root / "Board.data") << "old";
  std::ofstream(root / "gone.data") << "here";
  // The writer stops before its first replace until the reads below are done.
  std::mutex mutex;
  std::condition_variable released;
  bool open = false;
  storage.SetBeforeReplaceHook([&](const fs::path&) {
    std::unique_lock<std::mutex> lock(mutex);
    // The condition is checked before waiting and after each wake-up, so it does not matter
    // whether the writer arrives before or after the release. Once open is true, later
    // replacements pass straight through.
    released.wait(lock, [&] { return open; });
    return true;
  });
  storage.StartBackgroundWriter();
  // True means accepted into the queue here, as the writer cannot have replaced the file yet.
  EXPECT_TRUE(storage.WriteAll("Board.data", "new"));
  EXPECT_TRUE(storage.WriteAll("fresh.data", "made"));
  EXPECT_TRUE(storage.Remove("gone.data"));

  EXPECT_EQ(storage.ReadAll("Board.data"), "new");
  EXPECT_TRUE(storage.Exists("fresh.data"));
  EXPECT_EQ(storage.ReadAll("fresh.data"), "made");
  EXPECT_FALSE(storage.Exists("gone.data"));
  // The file is still on disk at this point; the queued removal alone makes it count as missing.
  EXPECT_TRUE(storage.Read("gone.data").missing);
  EXPECT_EQ(OnDisk(root / "Board.data"), "old") << "not written yet";

  {
    // The flag is set under the mutex. Otherwise the writer could find it false, miss the
    // notification and then wait for good.
    const std::lock_guard<std::mutex> lock(mutex);
    open = true;
  }
  released.notify_all();
  // Waits for the queue to empty. This also has to happen before the test returns, because the
  // hook on the writer's thread uses the local mutex, condition variable and flag.
  storage.Flush();
  EXPECT_EQ(OnDisk(root / "Board.data"), "new");
  EXPECT_EQ(OnDisk(root / "fresh.data"), "made");
  EXPECT_FALSE(fs::exists(root / "gone.data"));
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(StorageTest, EveryQueuedWriteIsOnDiskOnceTheStorageGoes) {
  {
    // The inner scope destroys this Storage without a call to Flush, so its destructor has to
    // finish the queue.
    Storage quitting(root);
    quitting.StartBackgroundWriter();
    for (int i = 0; i < 100; ++i) {
      quitting.WriteAll("Board.data", "board " + std::to_string(i), "Board.data.previous");
      // The cap of 1,048,576 bytes is far above the 290 bytes of all the lines together, so no
      // line is set aside. Of the whole-file writes just the last one shows, while the appended
      // lines must all be there and in order.
      quitting.Append("analytics.jsonl", std::to_string(i) + "\n", 1u << 20);
    }
  }
  EXPECT_EQ(OnDisk(root / "Board.data"), "board 99");
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += std::to_string(i) + "\n";
  EXPECT_EQ(OnDisk(root / "analytics.jsonl"), lines);
  EXPECT_FALSE(fs::exists(root / "Journal.data"));
}

TEST_F(StorageTest, AnAppendSetsAFileThatWouldGrowPastItsCapAside) {
  // "first" and "second" with their line ends are 6 + 7 = 13 bytes, over the cap of 12, so "first"
  // moves to the .1 file. "third" makes 7 + 6 = 13 again, and "second" replaces "first" there.
  for (const char* line : {"first\n", "second\n", "third\n"}) EXPECT_TRUE(storage.Append("events.jsonl", line, 12));
  EXPECT_EQ(OnDisk(root / "events.jsonl.1"), "second\n");
  EXPECT_EQ(OnDisk(root / "events.jsonl"), "third\n");
  EXPECT_TRUE(storage.Append("long.jsonl", "longer than the cap\n", 4)) << "an empty file takes a line of any size";
  EXPECT_EQ(OnDisk(root / "long.jsonl"), "longer than the cap\n");
  fs::create_symlink(root / "events.jsonl", root / "link.jsonl");
  EXPECT_FALSE(storage.Append("link.jsonl", "x\n", 1u << 20)) << "a link is not followed";
  EXPECT_EQ(OnDisk(root / "events.jsonl"), "third\n");
}

}  // namespace background
