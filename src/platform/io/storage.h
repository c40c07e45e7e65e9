#pragma once
// Files in the game's data folder: saves, settings, the log. Names are relative to the folder
// and may not leave it. Every write is atomic: the text goes to a temporary file beside the
// target, is synced to disk and then renamed over the old file, so a crash or a full disk
// leaves either the old file or the new one, never half of one. A write may keep the file it
// replaces under a second name (the previous generation of a save). Writes that must go
// together are grouped by a SaveChange. Reads take only regular files up to a size cap, so a
// pipe or a device put in a file's place cannot stall the game.

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/io/file_reader.h"

class SaveChange;

class Storage {
 public:
  /// Creates `root` if it is missing (a warning when that fails).
  explicit Storage(std::filesystem::path root);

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
  /// A file whose writing was stopped is not written: false, without a warning.
  bool WriteAll(std::string_view name, std::string_view text, std::string_view keepPreviousAs = {});
  /// Renames `from` to `to`, replacing `to` if it exists; false with a warning on failure.
  bool Rename(std::string_view from, std::string_view to);
  /// Deletes the file; a missing file is fine. False with a warning on failure.
  bool Remove(std::string_view name);
  /// Deletes the temporary files that writes cut short by a kill left behind; the number
  /// removed. Only while no other process writes to the folder (hold its lock).
  int RemoveLeftoverTemporaries();

  /// No later WriteAll of `name` in this run writes it: for a file that must not be
  /// overwritten, such as an unreadable save that could not be kept aside.
  void StopWriting(std::string_view name) { stopped_.emplace(name); }
  bool IsWritingStopped(std::string_view name) const { return stopped_.contains(name); }

  /// Test seam: called during WriteAll once the temporary file is written and synced, just
  /// before it replaces the target. Returning false interrupts the write there, as a crash
  /// would, and WriteAll fails.
  using BeforeReplaceHook = std::function<bool(const std::filesystem::path& temporary)>;
  void SetBeforeReplaceHook(BeforeReplaceHook hook) { beforeReplace_ = std::move(hook); }

 private:
  /// Links the file at `target` as `previous`, so the file stays in place throughout.
  void KeepPrevious(const std::filesystem::path& target, const std::filesystem::path& previous);

  std::filesystem::path root_;
  BeforeReplaceHook beforeReplace_;
  std::set<std::string, std::less<>> stopped_;
  bool previousWarned_ = false;

  // The state of SaveChange, which groups the writes of save files.
  friend class SaveChange;
  SaveChange* openChange_ = nullptr;
  bool changeUnfinished_ = false;
};
