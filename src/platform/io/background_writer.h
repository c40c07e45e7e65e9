#pragma once
// BackgroundWriter: one thread that carries out file writes in the order they were handed
// in, so the game thread never waits for a disk sync. A job is a short list of file
// operations done in order; the first that fails ends the job. A job that replaces one file
// takes the place of a queued replacement of the same file when only appends of other files
// lie between them (they depend on no save), so a burst of saves becomes one write without
// any other file's write moving across it. Consecutive appends to one file are joined.
//
// What a queued job will leave in a file can be asked for (read-your-writes). Drain() waits
// until every job handed in is done; the destructor drains before the thread ends.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct FileOperation {
  enum class Kind { Replace, Append, Remove };
  Kind kind;
  std::string name;
  std::string text;
  /// For Replace: keep the file being replaced under this name.
  std::string keepPreviousAs;
  /// For Append: a file that would grow past this is set aside first.
  std::size_t maxBytes = 0;
};

struct WriteJob {
  std::vector<FileOperation> operations;
  /// Runs on the writer when an operation after the first fails, leaving the job half done.
  std::function<void()> onCutShort;
};

class BackgroundWriter {
 public:
  /// `perform` carries out one operation on the writer thread; false when it failed.
  explicit BackgroundWriter(std::function<bool(const FileOperation&)> perform);
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  /// Queues `job` after every job handed in before it.
  void Submit(WriteJob job);
  /// Returns once every job handed in so far is done.
  void Drain();

  /// What the queued jobs will leave in `name`.
  struct Outcome {
    enum class Kind { Untouched, Text, Missing, Unknown };
    Kind kind = Kind::Untouched;
    /// For Text: the whole file once the queue is done.
    std::string text;
  };
  /// Untouched when nothing queued touches `name`; Unknown when only appends do (the file's
  /// own text is needed: drain, then read it).
  Outcome Pending(std::string_view name) const;

 private:
  struct Queued {
    WriteJob job;
    bool running = false;
  };
  /// Folds `job` into the queue's tail where that changes nothing another file depends on.
  bool Coalesce(WriteJob& job);
  void Run();

  std::function<bool(const FileOperation&)> perform_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Queued> queue_;
  bool stopping_ = false;
  std::thread thread_;
};
