#pragma once
// DataFolderLock: one running game per data folder. Two games writing the same saves mix
// their files and lose progress, so a game holds an exclusive lock on "merge-arena.lock"
// in the folder for as long as it runs. The lock belongs to the open file, so the system
// lets go of it however the process ends, a kill included; the file itself stays behind,
// empty and harmless.

#include <filesystem>
#include <string>
#include <string_view>

class DataFolderLock {
 public:
  static constexpr std::string_view kFileName = "merge-arena.lock";

  /// Tries to take the lock on `folder` at once, without waiting.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  /// Why the lock is not held: another game has it, or the lock file cannot be opened.
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};
