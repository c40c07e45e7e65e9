/*
 * Passes file jobs to one writer thread through queue_, which mutex_ guards. Submit folds a job
 * into a waiting one or adds it at the back, and Run performs the front job with the mutex
 * released. A job leaves the queue only once it has ended, so Pending still counts the one in
 * progress and Drain can take an empty queue to mean that nothing is left.
 */
#include "platform/io/background_writer.h"

#include <algorithm>
#include <utility>

namespace {

bool IsSingle(const WriteJob& job, FileOperation::Kind kind, std::string_view name) {
  return job.operations.size() == 1 && job.operations[0].kind == kind && job.operations[0].name == name;
}

bool OnlyAppendsOfOtherFiles(const WriteJob& job, std::string_view name) {
  return std::all_of(job.operations.begin(), job.operations.end(), [name](const FileOperation& operation) {
    return operation.kind == FileOperation::Kind::Append && operation.name != name &&
           operation.keepPreviousAs != name;
  });
}

}  // namespace

// thread_ is declared last in the class, so the mutex, conditions, queue and flag that Run() uses
// exist before the thread starts.
BackgroundWriter::BackgroundWriter(std::function<bool(const FileOperation&)> perform)
    : perform_(std::move(perform)), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();  // Run() empties the queue before it returns
}

void BackgroundWriter::Submit(WriteJob job) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // A folded job needs no wake-up: the job it joined is still queued, and Run() checks the queue
    // before it sleeps.
    if (Coalesce(job)) return;
    queue_.push_back({std::move(job)});
  }
  wake_.notify_one();
}

// True means the text now lives in a waiting job and `job` must not be queued. With Replace a "1"
// and Append b "x" waiting, Replace a "2" steps back over the append and turns "1" into "2". Had
// the append been to a, the walk would stop there, since moving the new text before it would leave
// "2x".
bool BackgroundWriter::Coalesce(WriteJob& job) {
  if (job.operations.size() != 1 || job.onCutShort) return false;
  const FileOperation& operation = job.operations[0];
  if (operation.kind == FileOperation::Kind::Append) {
    // The writer reads a running job without the mutex, so its text must not change.
    if (queue_.empty() || queue_.back().running || !IsSingle(queue_.back().job, operation.kind, operation.name))
      return false;
    queue_.back().job.operations[0].text += operation.text;
    return true;
  }
  if (operation.kind != FileOperation::Kind::Replace) return false;
  for (auto it = queue_.rbegin(); it != queue_.rend() && !it->running; ++it) {
    if (IsSingle(it->job, operation.kind, operation.name) && !it->job.onCutShort) {
      FileOperation& queued = it->job.operations[0];
      if (queued.keepPreviousAs != operation.keepPreviousAs) return false;
      queued.text = std::move(job.operations[0].text);
      return true;
    }
    if (!OnlyAppendsOfOtherFiles(it->job, operation.name)) return false;
  }
  return false;
}

void BackgroundWriter::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty(); });
}

BackgroundWriter::Outcome BackgroundWriter::Pending(std::string_view name) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::string appended;  // what later appends add on top, oldest first
  for (auto job = queue_.rbegin(); job != queue_.rend(); ++job) {
    const std::vector<FileOperation>& operations = job->job.operations;
    for (auto operation = operations.rbegin(); operation != operations.rend(); ++operation) {
      // A replacement keeps the replaced file under a second name: that name's text is on disk only.
      if (operation->keepPreviousAs == name) return {Outcome::Kind::Unknown, {}};
      if (operation->name != name) continue;
      switch (operation->kind) {
        case FileOperation::Kind::Append:
          // The walk goes from newest to oldest, so each older text goes in front: "b", then "ab".
          appended.insert(0, operation->text);
          break;
        case FileOperation::Kind::Replace:
          return {Outcome::Kind::Text, operation->text + appended};
        case FileOperation::Kind::Remove:
          if (appended.empty()) return {Outcome::Kind::Missing, {}};
          return {Outcome::Kind::Text, std::move(appended)};
      }
    }
  }
  if (appended.empty()) return {};
  return {Outcome::Kind::Unknown, {}};
}

void BackgroundWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to write
    Queued& current = queue_.front();
    current.running = true;
    lock.unlock();
    // References into a deque stay valid as jobs are added behind this one.
    const WriteJob& job = current.job;
    for (std::size_t i = 0; i < job.operations.size(); ++i) {
      if (perform_(job.operations[i])) continue;
      // When the first operation fails nothing has been done yet, so there is no half-done job to
      // tell about.
      if (i > 0 && job.onCutShort) job.onCutShort();
      break;
    }
    lock.lock();
    queue_.pop_front();
    if (queue_.empty()) idle_.notify_all();
  }
}
