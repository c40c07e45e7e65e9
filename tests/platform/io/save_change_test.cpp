/*
 * Tests that saves to several files take effect together or not at all, through refused writes,
 * simulated crashes and real kills. Writes made while a SaveChange is open are held until the
 * outermost one closes; it then writes a journal, replaces the files one by one and removes the
 * journal. A start that finds a journal completes it with FinishInterrupted. The tests step in
 * through a hook that runs before a replace and can refuse it, and look at the outcome through a
 * second Storage on the same folder.
 */
#include "platform/io/save_change.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/io/save_file.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kJournal(SaveChange::kJournalFileName);

// Gives each test a folder with an old board and old tasks. These are saved before a test sets its
// hook, so they do not show up in the recorded or counted writes.
class SaveChangeTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    ASSERT_TRUE(SaveFile::Write(storage, "Board.data", "old board"));
    ASSERT_TRUE(SaveFile::Write(storage, "MergeSystem.data", "old tasks"));
  }
  void TearDown() override { Log::SetEcho(true); }

  /// The board and the task file change together.
  void HandIn() {
    SaveChange change(storage);
    SaveFile::Write(storage, "Board.data", "board without the items");
    {
      SaveChange inner(storage);  // joins the outer change
      SaveFile::Write(storage, "MergeSystem.data", "task recorded");
    }
    EXPECT_EQ(storage.ReadAll("MergeSystem.data"), "old tasks") << "nothing is written before the change closes";
    // This replaces the board text held since the start of the change; the file keeps its first
    // place in the order, but only this last text is written.
    SaveFile::Write(storage, "Board.data", "new board");
  }

  /// The names of the files the writes replace, in order, as the hook sees them.
  void RecordWrites() {
    storage.SetBeforeReplaceHook([this](const fs::path& temporary) {
      written.push_back(temporary.filename().string());
      return true;
    });
  }

  /// The two files as the next start sees them, after it finished what a crash left.
  std::pair<std::string, std::string> NextStart() {
    // A second Storage on the folder stands for the restarted process and shares only the files
    // with the first.
    Storage next(temp.path);
    SaveChange::FinishInterrupted(next);
    EXPECT_FALSE(next.Exists(kJournal));
    return {next.ReadAll("Board.data").value_or("<none>"), next.ReadAll("MergeSystem.data").value_or("<none>")};
  }

  // The folder is declared before the storage built on its path, so it is created first and
  // destroyed after it.
  TempDir temp;
  Storage storage{temp.path};
  LogCapture log;
  std::vector<std::string> written;
};

const std::pair<std::string, std::string> kOld{"old board", "old tasks"};
const std::pair<std::string, std::string> kNew{"new board", "task recorded"};

TEST_F(SaveChangeTest, FilesAreWrittenAfterTheirJournalInTheOrderFirstWritten) {
  RecordWrites();
  HandIn();
  // The journal goes first, because a crash between the two files can be completed only if both
  // texts are already on disk. Each file then follows once, although the board was written twice.
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[0].rfind(".Journal.data.", 0), 0u) << written[0];
  EXPECT_EQ(written[1].rfind(".Board.data.", 0), 0u) << written[1];
  EXPECT_EQ(written[2].rfind(".MergeSystem.data.", 0), 0u) << written[2];
  EXPECT_EQ(storage.ReadAll("Board.data"), "new board");
  EXPECT_EQ(storage.ReadAll("MergeSystem.data"), "task recorded");
  // Had the text held in between been written as well, it would be the previous generation here.
  EXPECT_EQ(storage.ReadAll("Board.data.previous"), "old board");
  EXPECT_FALSE(storage.Exists(kJournal));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveChangeTest, AChangeOfOneFileIsAPlainSave) {
  RecordWrites();
  {
    SaveChange change(storage);
    SaveFile::Write(storage, "settings.json", "{\"a\":1}");
    SaveFile::Write(storage, "settings.json", "{\"a\":2}");
  }
  // One replace means no journal: a single file is already old or new as a whole.
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(storage.ReadAll("settings.json"), "{\"a\":2}");
}

TEST_F(SaveChangeTest, ACrashAnywhereLeavesBothFilesOldOrBothNew) {
  // The crash comes just before the k-th replace: the journal, the board, the task file.
  const std::pair<std::string, std::string> expected[] = {kOld, kNew, kNew};
  for (int crashAt = 0; crashAt < 3; ++crashAt) {
    SCOPED_TRACE(crashAt);
    ASSERT_TRUE(storage.WriteAll("Board.data", "old board"));
    ASSERT_TRUE(storage.WriteAll("MergeSystem.data", "old tasks"));
    Storage dying(temp.path);
    int writes = 0;
    // Lets the first crashAt replaces through and refuses the rest. For crashAt 1 the journal
    // passes as 0 < 1, and the board is refused as 1 < 1 fails.
    dying.SetBeforeReplaceHook([&](const fs::path&) { return writes++ < crashAt; });
    {
      SaveChange change(dying);
      SaveFile::Write(dying, "Board.data", "new board");
      SaveFile::Write(dying, "MergeSystem.data", "task recorded");
    }
    EXPECT_EQ(NextStart(), expected[crashAt]);
  }
}

TEST_F(SaveChangeTest, ACrashJustBeforeTheJournalIsRemovedChangesNothingMore) {
  std::string journal;
  // A finished change removes its journal, so the text is copied from the temporary file, which is
  // complete when the hook runs.
  storage.SetBeforeReplaceHook([&](const fs::path& temporary) {
    if (temporary.filename().string().rfind(".Journal.data.", 0) == 0) {
      std::ifstream in(temporary, std::ios::binary);
      journal.assign(std::istreambuf_iterator<char>(in), {});
    }
    return true;
  });
  HandIn();
  ASSERT_FALSE(journal.empty());
  ASSERT_TRUE(storage.WriteAll(kJournal, journal));  // as the crash left it
  EXPECT_EQ(NextStart(), kNew);
  // Writing the new board a second time would have pushed it into the previous generation in place
  // of the old one.
  EXPECT_EQ(Storage(temp.path).ReadAll("Board.data.previous"), "old board") << "no file was written twice";
}

TEST_F(SaveChangeTest, AChangeWhoseJournalCannotBeWrittenWritesNothing) {
  // A file cannot replace a folder that has something in it, so the journal write fails without
  // help from the hook.
  fs::create_directories(storage.PathOf(kJournal) / "in-the-way");
  HandIn();
  EXPECT_EQ(storage.ReadAll("Board.data"), "old board");
  EXPECT_EQ(storage.ReadAll("MergeSystem.data"), "old tasks");
  EXPECT_TRUE(SaveFile::Write(storage, "Board.data", "later board")) << "later saves go on";
}

TEST_F(SaveChangeTest, AChangeCutShortStopsEverySaveUntilTheNextStartFinishesIt) {
  int writes = 0;
  // Counting from 1, the third replace is the task file, after journal and board. The hook would
  // let later ones pass, so the refusals below do not come from it.
  storage.SetBeforeReplaceHook([&](const fs::path&) { return ++writes != 3; });  // the task file fails
  HandIn();
  EXPECT_TRUE(log.HasWarning("A save could not be written to its end; nothing more is saved this session, and the "
                             "next start finishes it from Journal.data"));
  EXPECT_FALSE(SaveFile::Write(storage, "Board.data", "later board")) << "it would be undone at the next start";
  EXPECT_FALSE(SaveFile::Write(storage, "settings.json", "{}"));
  EXPECT_EQ(NextStart(), kNew);
  // The board already held its new text, so finishing the change names only the task file.
  EXPECT_TRUE(log.HasInfo("Finished a save a crash had interrupted: MergeSystem.data"));
}

TEST_F(SaveChangeTest, AnUnreadableJournalIsKeptAsideAndNotFollowed) {
  // Valid JSON, but the entry has no text to write.
  ASSERT_TRUE(storage.WriteAll(kJournal, "{\"files\":[{\"name\":\"Board.data\"}]}"));
  EXPECT_EQ(NextStart(), kOld);
  EXPECT_EQ(storage.ReadAll("Journal.data.corrupt"), "{\"files\":[{\"name\":\"Board.data\"}]}");
  EXPECT_TRUE(log.HasWarning("Journal.data could not be read and was not followed; it was kept as Journal.data.corrupt"));
}

TEST_F(SaveChangeTest, OnTheBackgroundWriterAChangeCutShortStopsTheSavesQueuedBehindIt) {
  int writes = 0;  // counted on the writer's thread only
  storage.SetBeforeReplaceHook([&](const fs::path&) { return ++writes != 3; });  // the task file fails
  storage.StartBackgroundWriter();
  HandIn();
  SaveFile::Write(storage, "Board.data", "later board");  // queued before the failure is known
  // The failure happens on the writer's thread, so the queue has to be worked off before the log
  // is checked.
  storage.Flush();
  EXPECT_TRUE(log.HasWarning("A save could not be written to its end; nothing more is saved this session, and the "
                             "next start finishes it from Journal.data"));
  EXPECT_FALSE(SaveFile::Write(storage, "Board.data", "later still"));
  storage.Flush();
  EXPECT_EQ(NextStart(), kNew) << "the later save did not land, so the journal undid nothing";
}

// A save of `version`: large enough that a kill often lands inside its write, and
// recognisable as whole only when every byte of it is there.
std::string VersionText(const std::string& file, int version) {
  std::string text = file + " " + std::to_string(version) + "\n";
  // The filler repeats the number, so a tail from another version does not match either.
  const std::string piece = std::to_string(version) + ";";
  while (text.size() < (64u << 10)) text += piece;
  return text;
}

// The version a whole text holds, or -1.
int VersionOf(const std::string& file, const std::optional<std::string>& text) {
  if (!text) return -1;
  std::istringstream in(*text);
  std::string name;
  int version = -1;
  in >> name >> version;
  // The number alone proves little: the whole text is built again for that version and compared,
  // so a file cut short gives -1.
  return name == file && VersionText(file, version) == *text ? version : -1;
}

// The game's saving, in a child that is killed with SIGKILL after `delay`: hand-ins (the
// board and the task file in one change), board saves that fold together, analytics lines.
void SaveUntilKilled(const fs::path& folder, std::chrono::milliseconds delay) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log::SetEcho(false);
    Storage storage(folder);
    // Started after the fork, since a child process gets only the thread that called fork.
    storage.StartBackgroundWriter();
    // The loop has no exit, so the child never returns into the test or runs the parent's cleanup
    // of the folder.
    for (int version = 1;; ++version) {
      {
        SaveChange change(storage);
        SaveFile::Write(storage, "Board.data", VersionText("board", version));
        SaveFile::Write(storage, "MergeSystem.data", VersionText("tasks", version));
      }
      // These repeat the version of the change, so the board still matches the tasks whichever of
      // them lands last.
      for (int again = 0; again < 3; ++again) SaveFile::Write(storage, "Board.data", VersionText("board", version));
      storage.Append("analytics.jsonl", "line " + std::to_string(version) + "\n", 1u << 20);
      if (version % 4 == 0) storage.Flush();  // as frames would, the queue stays short
    }
  }
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  // Waiting also makes sure the child is gone before its folder is read.
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(SaveWriterKillTest, AWriterKilledAnywhereLeavesWholeFilesThatTellOneStory) {
  int cutInsideAChange = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    TempDir temp;
    {
      // Version 0 is in place before the child starts, so a kill ahead of its first change still
      // finds a whole pair.
      Storage first(temp.path);
      SaveFile::Write(first, "Board.data", VersionText("board", 0));
      SaveFile::Write(first, "MergeSystem.data", VersionText("tasks", 0));
    }
    // The delays run from 3 to 61 milliseconds to spread the kills over different points of the
    // saving.
    SaveUntilKilled(temp.path, std::chrono::milliseconds(3 + 2 * round));

    // The next start, as the game does it.
    Log::SetEcho(false);
    Storage next(temp.path);
    next.RemoveLeftoverTemporaries();
    // Counted before FinishInterrupted, which removes the journal.
    if (next.Exists(kJournal)) ++cutInsideAChange;
    SaveChange::FinishInterrupted(next);
    const int board = VersionOf("board", next.ReadAll("Board.data"));
    const int tasks = VersionOf("tasks", next.ReadAll("MergeSystem.data"));
    EXPECT_GE(board, 0) << "Board.data is one whole save";
    EXPECT_EQ(board, tasks) << "the board and the task file are of the same hand-in";
    if (next.Exists("Board.data.previous"))
      EXPECT_GE(VersionOf("board", next.ReadAll("Board.data.previous")), 0) << "the previous generation is whole";
    const std::string lines = next.ReadAll("analytics.jsonl").value_or("");
    EXPECT_TRUE(lines.empty() || lines.back() == '\n') << "no half line";
    Log::SetEcho(true);
  }
  // Printed rather than checked, because where a kill lands depends on timing.
  std::cout << "kills inside a change: " << cutInsideAChange << " of 30\n";
}

TEST_F(SaveChangeTest, AJournalNamingAFileNoChangeCouldWriteIsKeptAsideAndNotFollowed) {
  // The suffix .previous takes 9 characters, so a name of 247 would need 256, one more than the
  // 255 a file name may have; 246, used at the end, just fits. The last name has a zero byte
  // inside.
  const std::string names[] = {"", ".", "..", "saves/Board.data", std::string(247, 'B'), std::string("Board\0data", 10)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size() > 20 ? name.substr(0, 20) + "..." : name);
    // The good entry comes first on purpose: all names must be checked before any file is written,
    // or the new board would land before the bad name is met.
    const std::string journal =
        nlohmann::json{{"files", {{{"name", "Board.data"}, {"text", "new board"}}, {{"name", name}, {"text", "x"}}}}}
            .dump();
    ASSERT_TRUE(storage.WriteAll(kJournal, journal));
    EXPECT_EQ(NextStart(), kOld) << "no file of a damaged journal is written";
    EXPECT_EQ(storage.ReadAll("Journal.data.corrupt"), journal);
    EXPECT_TRUE(log.HasWarning("Journal.data could not be read and was not followed; it was kept as Journal.data.corrupt"));
  }
  // The longest name that can keep its previous generation is followed.
  const std::string longest(255 - std::string(".previous").size(), 'B');
  ASSERT_TRUE(storage.WriteAll(kJournal, nlohmann::json{{"files", {{{"name", longest}, {"text", "x"}}}}}.dump()));
  NextStart();
  EXPECT_EQ(storage.ReadAll(longest), "x");
}

}  // namespace
