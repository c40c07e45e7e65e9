/*
 * Checks in what order BackgroundWriter performs the jobs handed to it, which writes it folds
 * together, what it says a file will hold, and how a job ends when one of its operations fails.
 * The writer calls back for each operation; here that is Recorder::Perform, which notes it as text
 * instead of touching a disk. HeldWriter keeps the writer blocked inside a first write, so jobs
 * submitted next stay queued, where they can be folded. RunAll then opens the gate, drains the
 * writer and returns the record for comparison, so a test submits its jobs before it calls RunAll.
 */
#include "platform/io/background_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Kind = FileOperation::Kind;

// `previous` names the file that keeps the replaced content; left empty, none is kept.
FileOperation Replace(std::string name, std::string text, std::string previous = {}) {
  return {Kind::Replace, std::move(name), std::move(text), std::move(previous)};
}
FileOperation Append(std::string name, std::string text) { return {Kind::Append, std::move(name), std::move(text), {}}; }
FileOperation Remove(std::string name) { return {Kind::Remove, std::move(name), {}, {}}; }

WriteJob Job(std::vector<FileOperation> operations) { return {.operations = std::move(operations), .onCutShort = {}}; }

// A save change as SaveChange hands it in: journal, files, journal removed.
WriteJob Change(std::string board, std::string tasks) {
  // The failure test relies on this order: a journal that fails is the first step, with nothing
  // done yet, while MergeSystem.data fails with two steps behind it.
  return Job({Replace("Journal.data", "j"), Replace("Board.data", std::move(board), "Board.data.previous"),
              Replace("MergeSystem.data", std::move(tasks), "MergeSystem.data.previous"), Remove("Journal.data")});
}

// An empty text adds no trailing space, so Replace("held", "") reads "replace held". The name of
// the previous file is left out of the description.
std::string Describe(const FileOperation& operation) {
  const char* verb = operation.kind == Kind::Replace ? "replace " : operation.kind == Kind::Append ? "append " : "remove ";
  return verb + operation.name + (operation.text.empty() ? "" : " " + operation.text);
}

// Records what the writer does. The first operation waits until Release(), so the jobs
// handed in meanwhile queue up behind it as they would behind a slow disk sync.
class Recorder {
 public:
  bool Perform(const FileOperation& operation) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++entered_;
    changed_.notify_all();
    // Waiting gives up the mutex, which is what lets WaitUntilHeld and Release take it. Once open_
    // is true it stays so, and later operations pass straight through.
    changed_.wait(lock, [this] { return open_; });
    done_.push_back(Describe(operation));
    // The operation is already recorded here, so one that fails still shows up in Done().
    return operation.name != failing;
  }
  /// Returns once the writer is inside its first operation.
  void WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Testing the count rather than waiting for a bare signal covers a writer that got there
    // before this call.
    changed_.wait(lock, [this] { return entered_ > 0; });
  }
  void Release() {
    {
      // Changing open_ under the mutex keeps Perform from missing the change between its test and
      // its sleep.
      const std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  std::vector<std::string> Done() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return done_;
  }
  // Name of the file whose operations fail; empty fails none of those used here. Set it before the
  // first Submit, because it is written without the lock and read while the writer works.
  std::string failing;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  // Counts operations begun, including one still waiting at the gate; done_ holds those that got
  // past it.
  int entered_ = 0;
  std::vector<std::string> done_;
};

// A writer busy with a first write ("held") until RunAll.
struct HeldWriter {
  // Declared before the writer so that it outlives it: the writer still performs queued jobs while
  // being destroyed. For the same reason RunAll must be called before a HeldWriter goes, or the
  // gate would stay shut.
  Recorder recorder;
  BackgroundWriter writer{[this](const FileOperation& operation) { return recorder.Perform(operation); }};

  explicit HeldWriter(std::string failing = {}) {
    recorder.failing = std::move(failing);
    writer.Submit(Job({Replace("held", "")}));
    // Without this wait the holding write might still be queued when the test submits its jobs,
    // and could then take part in the folding.
    recorder.WaitUntilHeld();
  }
  /// What was done after the holding write.
  std::vector<std::string> RunAll() {
    // The gate opens first, because Drain cannot finish while the first operation is stuck behind
    // it.
    recorder.Release();
    writer.Drain();
    std::vector<std::string> done = recorder.Done();
    // The first entry is the holding write itself, which no test wants in its expected lines.
    done.erase(done.begin());
    return done;
  }
};

using BackgroundWriterTest = ::testing::Test;

TEST_F(BackgroundWriterTest, KeepsTheOrderOfWritesAcrossFilesAndFoldsOnlySupersededOnes) {
  struct Case {
    const char* what;
    std::vector<WriteJob> jobs;
    std::vector<std::string> done;
  };
  std::vector<Case> cases;
  cases.push_back({"a burst of saves of one file is one write of the newest",
                   {Job({Replace("Board.data", "1")}), Job({Replace("Board.data", "2")}), Job({Replace("Board.data", "3")})},
                   {"replace Board.data 3"}});
  // The newest text takes the place of the first write: 2 lands before line a although it was
  // handed in after it.
  cases.push_back({"a save folds across log lines, which no save depends on",
                   {Job({Replace("Board.data", "1")}), Job({Append("analytics.jsonl", "a")}), Job({Replace("Board.data", "2")})},
                   {"replace Board.data 2", "append analytics.jsonl a"}});
  // One write of Board.data would have to move past settings.json, changing the order in which the
  // two files reach the disk.
  cases.push_back({"a write of another file between them keeps both",
                   {Job({Replace("Board.data", "1")}), Job({Replace("settings.json", "s")}), Job({Replace("Board.data", "2")})},
                   {"replace Board.data 1", "replace settings.json s", "replace Board.data 2"}});
  // Were 1 dropped in favour of the change, a failing journal write would end the change and leave
  // neither 1 nor 2 written.
  cases.push_back({"a save before a change is not folded into the change",
                   {Job({Replace("Board.data", "1")}), Change("2", "t")},
                   {"replace Board.data 1", "replace Journal.data j", "replace Board.data 2", "replace MergeSystem.data t",
                    "remove Journal.data"}});
  // Folded, 2 would be written before MergeSystem.data and before the journal is removed, as if it
  // were part of the change.
  cases.push_back({"a save after a change does not reach into it",
                   {Change("1", "t"), Job({Replace("Board.data", "2")})},
                   {"replace Journal.data j", "replace Board.data 1", "replace MergeSystem.data t", "remove Journal.data",
                    "replace Board.data 2"}});
  cases.push_back({"a removal between two saves keeps all three",
                   {Job({Replace("Board.data", "1")}), Job({Remove("Board.data")}), Job({Replace("Board.data", "2")})},
                   {"replace Board.data 1", "remove Board.data", "replace Board.data 2"}});
  // Dropping the first write would also drop the previous file it was to keep.
  cases.push_back({"a save that keeps no previous file is not folded into one that does",
                   {Job({Replace("Board.data", "1", "Board.data.previous")}), Job({Replace("Board.data", "2")})},
                   {"replace Board.data 1", "replace Board.data 2"}});
  // The texts are joined in the order they came: a, then b.
  cases.push_back({"neighbouring lines for one file are one append",
                   {Job({Append("analytics.jsonl", "a")}), Job({Append("analytics.jsonl", "b")})},
                   {"append analytics.jsonl ab"}});
  cases.push_back({"lines with another write between them stay apart",
                   {Job({Append("analytics.jsonl", "a")}), Job({Replace("Board.data", "1")}), Job({Append("analytics.jsonl", "b")})},
                   {"append analytics.jsonl a", "replace Board.data 1", "append analytics.jsonl b"}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh writer and recorder for each case, so no queue or record carries over.
    HeldWriter held;
    for (WriteJob& job : c.jobs) held.writer.Submit(std::move(job));
    EXPECT_EQ(held.RunAll(), c.done);
  }
}

TEST_F(BackgroundWriterTest, AWriteUnderWayIsNeverFoldedInto) {
  HeldWriter held;
  // The first write of "held" has already been handed to Perform, so new text folded into it would
  // be lost; it has to become a second write.
  held.writer.Submit(Job({Replace("held", "again")}));
  EXPECT_EQ(held.RunAll(), std::vector<std::string>{"replace held again"});
}

TEST_F(BackgroundWriterTest, TellsWhatTheQueueWillLeaveInAFile) {
  HeldWriter held;
  BackgroundWriter& writer = held.writer;
  writer.Submit(Job({Replace("Board.data", "old")}));
  writer.Submit(Job({Replace("settings.json", "s", "settings.json.previous")}));
  // The settings.json write in between prevents folding, so two writes of Board.data are queued
  // and the later one must give the answer.
  writer.Submit(Job({Replace("Board.data", "new")}));
  writer.Submit(Job({Remove("MergeSystem.data")}));
  // The removal makes the starting content known to be nothing, so the appended line is the whole
  // file. The append to analytics.jsonl below has no such start.
  writer.Submit(Job({Remove("Journal.data"), Append("Journal.data", "line")}));
  writer.Submit(Job({Append("analytics.jsonl", "a")}));
  using O = BackgroundWriter::Outcome::Kind;
  EXPECT_EQ(writer.Pending("Board.data").kind, O::Text);
  EXPECT_EQ(writer.Pending("Board.data").text, "new");
  EXPECT_EQ(writer.Pending("MergeSystem.data").kind, O::Missing);
  EXPECT_EQ(writer.Pending("Journal.data").text, "line") << "removed, then appended to";
  EXPECT_EQ(writer.Pending("analytics.jsonl").kind, O::Unknown) << "only the disk knows what came before";
  EXPECT_EQ(writer.Pending("settings.json.previous").kind, O::Unknown) << "the replaced file, read from disk";
  EXPECT_EQ(writer.Pending("other").kind, O::Untouched);
  held.RunAll();
  EXPECT_EQ(writer.Pending("Board.data").kind, O::Untouched) << "once written, the disk answers";
}

TEST_F(BackgroundWriterTest, AFailureEndsItsJobAndOnlyAFailureAfterTheFirstStepCutsItShort) {
  struct Case {
    const char* failing;
    std::vector<std::string> done;
    bool cutShort;
  };
  const Case cases[] = {
      {"Journal.data", {"replace Journal.data j"}, false},
      {"MergeSystem.data", {"replace Journal.data j", "replace Board.data b", "replace MergeSystem.data t"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    HeldWriter held(c.failing);
    bool cutShort = false;
    WriteJob change = Change("b", "t");
    // Sets a local of this loop pass; it is read only after RunAll has drained the writer.
    change.onCutShort = [&] { cutShort = true; };
    held.writer.Submit(std::move(change));
    held.writer.Submit(Job({Replace("settings.json", "s")}));
    std::vector<std::string> expected = c.done;
    expected.push_back("replace settings.json s");  // the next job runs; Storage decides what it refuses
    EXPECT_EQ(held.RunAll(), expected);
    EXPECT_EQ(cutShort, c.cutShort);
  }
}

TEST_F(BackgroundWriterTest, GoingAwayFinishesEveryJobHandedIn) {
  std::vector<std::string> expected;
  Recorder recorder;
  {
    // The recorder stands outside the block, so it is still there while the writer's destructor
    // works through the queue and when Done() is read.
    BackgroundWriter writer{[&](const FileOperation& operation) { return recorder.Perform(operation); }};
    for (int i = 0; i < 50; ++i) {
      // Each file name is different, so nothing can be folded and all 50 writes must appear in
      // order.
      writer.Submit(Job({Replace("file" + std::to_string(i), "x")}));
      expected.push_back("replace file" + std::to_string(i) + " x");
    }
    // Must come before the block ends, or the destructor would wait for a first operation that
    // never gets through.
    recorder.Release();
  }
  EXPECT_EQ(recorder.Done(), expected);
}

}  // namespace
