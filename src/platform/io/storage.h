#pragma once
// Files in the game's data folder: saves, settings, the log. Names are relative to the folder
// and may not leave it. Every write is atomic: the text goes to a temporary file beside the
// target, is synced to disk and then renamed over the old file, so a crash or a full disk
// leaves either the old file or the new one, never half of one. A write may keep the file it
// replaces under a second name (the previous generation of a save). Writes that must go
// together are grouped by a SaveChange. Reads take only regular files up to a size cap, so a
// pipe or a device put in a file's place cannot stall the game.
//
// Once StartBackgroundWriter() has run, writes, appends and removals are handed to one
// BackgroundWriter thread in order and return at once; reads see what is queued. The writer
// is drained when the Storage goes, so keep it alive until the data folder is unlocked.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/io/background_writer.h"
#include "platform/io/file_reader.h"

class SaveChange;

class Storage {
 public:
  /// Creates `root` if it is missing (a warning when that fails).
  explicit Storage(std::filesystem::path root);
  /// Waits for the background writer to finish every write handed to it.
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  /// From now on writes go to a background thread in order; reads still see them at once.
  void StartBackgroundWriter();
  /// Returns once every write handed in so far is on disk (or has failed, with a warning).
  void Flush();

  /// $XDG_DATA_HOME/merge-arena, else ~/.local/share/merge-arena.
  static std::filesystem::path DefaultDataDir();

  const std::filesystem::path& Root() const { return root_; }

  /// Where `name` lives; empty (with a warning) for a name that would leave the folder:
  /// empty, absolute, or with a ".." component.
  std::filesystem::path PathOf(std::string_view name) const;

  /// Files larger than this are not read; saves and settings are far smaller.
  static constexpr std::size_t kMaxReadBytes = 64u << 20;

  bool Exists(std::string_view name) const;
  /// The whole file, or why not: `missing` when nothing is there, otherwise a warning is
  /// written and `error` says what is wrong (a folder, a pipe, over `maxBytes`).
  FileReadResult Read(std::string_view name, std::size_t maxBytes = kMaxReadBytes) const;
  /// Read's text alone.
  std::optional<std::string> ReadAll(std::string_view name, std::size_t maxBytes = kMaxReadBytes) const;
  /// Replaces the file with `text` atomically. On failure the old file is untouched, the
  /// temporary is removed, a warning is written and false returned. With `keepPreviousAs`,
  /// the file being replaced stays under that name (best effort: a warning when it cannot).
  /// A file whose writing was stopped is not written: false, without a warning. With the
  /// background writer, true means queued; a failure is only warned about.
  bool WriteAll(std::string_view name, std::string_view text, std::string_view keepPreviousAs = {});
  /// Adds `text` at the end of the file in one write, without a sync: for logs, where a
  /// crash may lose the last lines but never splits one. A file that would grow past
  /// `maxBytes` is first set aside as `name` + ".1" (replacing the one before).
  bool Append(std::string_view name, std::string_view text, std::size_t maxBytes);
  /// Renames `from` to `to`, replacing `to` if it exists; false with a warning on failure.
  bool Rename(std::string_view from, std::string_view to);
  /// Deletes the file; a missing file is fine. False with a warning on failure (with the
  /// background writer, true means queued).
  bool Remove(std::string_view name);
  /// Deletes the temporary files and links that writes cut short by a kill left behind; the
  /// number removed. Only while no other process writes to the folder (hold its lock).
  int RemoveLeftoverTemporaries();

  /// No later WriteAll of `name` in this run writes it: for a file that must not be
  /// overwritten, such as an unreadable save that could not be kept aside.
  void StopWriting(std::string_view name) { stopped_.emplace(name); }
  bool IsWritingStopped(std::string_view name) const { return stopped_.contains(name); }

  /// Test seam: called (on the writer's thread, when there is one) during WriteAll once the temporary file is written and synced, just
  /// before it replaces the target. Returning false interrupts the write there, as a crash
  /// would, and WriteAll fails.
  using BeforeReplaceHook = std::function<bool(const std::filesystem::path& temporary)>;
  void SetBeforeReplaceHook(BeforeReplaceHook hook) { beforeReplace_ = std::move(hook); }

 private:
  /// Carries out `job` now, or queues it on the background writer: false when it failed now.
  bool Carry(WriteJob job);
  /// One operation of a job, on the writer's thread when there is one.
  bool Perform(const FileOperation& operation);
  bool ReplaceNow(const FileOperation& operation);
  bool AppendNow(const FileOperation& operation);
  bool RemoveNow(const FileOperation& operation);
  /// What queued writes leave in `name`: Untouched when the disk can answer.
  BackgroundWriter::Outcome PendingOutcome(std::string_view name) const;
  /// Links the file at `target` as `previous`, so the file stays in place throughout.
  void KeepPrevious(const std::filesystem::path& target, const std::filesystem::path& previous);

  std::filesystem::path root_;
  BeforeReplaceHook beforeReplace_;
  std::set<std::string, std::less<>> stopped_;
  bool previousWarned_ = false;

  // The state of SaveChange, which groups the writes of save files.
  friend class SaveChange;
  SaveChange* openChange_ = nullptr;
  /// Set from the writer's thread; from then on nothing is replaced or removed.
  std::atomic<bool> changeUnfinished_ = false;
  /// Declared last: it is drained and stopped first, while the rest is still there.
  std::unique_ptr<BackgroundWriter> writer_;
};
