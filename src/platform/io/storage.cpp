#include "platform/io/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

#include "platform/core/log.h"
#include "platform/io/user_folders.h"

namespace fs = std::filesystem;

namespace {
std::string LastError() { return std::error_code(errno, std::generic_category()).message(); }

bool WriteFully(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A rename is only durable once the folder that holds the name is synced too. Best effort:
// the new file is already in place, and some file systems refuse to sync a folder.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// WriteAll's temporaries are "." + the target's name + this, the X's filled in by mkstemp.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";
// The link that becomes a save's previous generation is "." + that name + this.
constexpr std::string_view kLinkSuffix = ".link";

bool IsTemporaryName(std::string_view name) {
  constexpr std::size_t kRandomPart = kTemporarySuffix.size() - 1;
  if (name.size() >= 2 + kLinkSuffix.size() && name.front() == '.' && name.ends_with(kLinkSuffix)) return true;
  if (name.size() < 2 + kTemporarySuffix.size() || name.front() != '.') return false;
  const std::string_view random = name.substr(name.size() - kRandomPart);
  return name[name.size() - kTemporarySuffix.size()] == '.' &&
         std::all_of(random.begin(), random.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}
}  // namespace

Storage::Storage(fs::path root) : root_(std::move(root)) {
  std::error_code error;
  fs::create_directories(root_, error);
  if (error) Log::Warning("Cannot create data folder " + root_.string() + ": " + error.message());
}

Storage::~Storage() = default;

void Storage::StartBackgroundWriter() {
  if (!writer_)
    writer_ = std::make_unique<BackgroundWriter>([this](const FileOperation& operation) { return Perform(operation); });
}

void Storage::Flush() {
  if (writer_) writer_->Drain();
}

bool Storage::Carry(WriteJob job) {
  if (writer_) {
    writer_->Submit(std::move(job));
    return true;
  }
  for (std::size_t i = 0; i < job.operations.size(); ++i) {
    if (Perform(job.operations[i])) continue;
    if (i > 0 && job.onCutShort) job.onCutShort();
    return false;
  }
  return true;
}

bool Storage::Perform(const FileOperation& operation) {
  switch (operation.kind) {
    case FileOperation::Kind::Replace:
      // After a save change was cut short its journal must stay, and no later save may
      // land that the next start would undo when it finishes the journal.
      return !changeUnfinished_ && ReplaceNow(operation);
    case FileOperation::Kind::Append:
      return AppendNow(operation);
    case FileOperation::Kind::Remove:
      return !changeUnfinished_ && RemoveNow(operation);
  }
  return false;
}

BackgroundWriter::Outcome Storage::PendingOutcome(std::string_view name) const {
  if (!writer_) return {};
  BackgroundWriter::Outcome outcome = writer_->Pending(name);
  if (outcome.kind == BackgroundWriter::Outcome::Kind::Unknown) {
    writer_->Drain();
    return {};
  }
  return outcome;
}

fs::path Storage::DefaultDataDir() { return UserFolder("XDG_DATA_HOME", fs::path(".local") / "share"); }

fs::path Storage::PathOf(std::string_view name) const {
  const fs::path relative(name);
  bool inside = !name.empty() && name.find('\0') == std::string_view::npos &&
                !relative.has_root_path();
  for (const fs::path& part : relative) inside = inside && part != "..";
  if (!inside) {
    Log::Warning("Refusing file name outside the data folder: '" + std::string(name) + "'");
    return {};
  }
  return root_ / relative;
}

bool Storage::Exists(std::string_view name) const {
  const fs::path path = PathOf(name);
  if (path.empty()) return false;
  const BackgroundWriter::Outcome pending = PendingOutcome(name);
  if (pending.kind != BackgroundWriter::Outcome::Kind::Untouched)
    return pending.kind == BackgroundWriter::Outcome::Kind::Text;
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

FileReadResult Storage::Read(std::string_view name, std::size_t maxBytes) const {
  const fs::path path = PathOf(name);
  FileReadResult refused;
  refused.error = "is outside the data folder";
  if (path.empty()) return refused;
  BackgroundWriter::Outcome pending = PendingOutcome(name);
  if (pending.kind == BackgroundWriter::Outcome::Kind::Missing) return {.text = std::nullopt, .error = {}, .missing = true};
  if (pending.kind == BackgroundWriter::Outcome::Kind::Text && pending.text.size() <= maxBytes)
    return {.text = std::move(pending.text), .error = {}, .missing = false};
  // A queued text over the cap is refused as the file will be, once written.
  if (pending.kind == BackgroundWriter::Outcome::Kind::Text) writer_->Drain();
  FileReadResult file = ReadRegularFile(path, {.maxBytes = maxBytes});
  if (!file.text && !file.missing) Log::Warning("Cannot read " + path.string() + ": " + file.error);
  return file;
}

std::optional<std::string> Storage::ReadAll(std::string_view name, std::size_t maxBytes) const {
  return Read(name, maxBytes).text;
}

bool Storage::WriteAll(std::string_view name, std::string_view text, std::string_view keepPreviousAs) {
  if (IsWritingStopped(name) || PathOf(name).empty() || (!keepPreviousAs.empty() && PathOf(keepPreviousAs).empty()))
    return false;
  return Carry({.operations = {{FileOperation::Kind::Replace, std::string(name), std::string(text),
                                std::string(keepPreviousAs)}},
                .onCutShort = {}});
}

bool Storage::Append(std::string_view name, std::string_view text, std::size_t maxBytes) {
  if (IsWritingStopped(name) || PathOf(name).empty()) return false;
  return Carry({.operations = {{FileOperation::Kind::Append, std::string(name), std::string(text), {}, maxBytes}},
                .onCutShort = {}});
}

bool Storage::AppendNow(const FileOperation& operation) {
  const fs::path target = PathOf(operation.name);
  std::string failure;
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      failure = "is a folder";
    } else if (!S_ISREG(info.st_mode)) {
      failure = "is not a regular file";
    } else if (info.st_size > 0 && static_cast<std::size_t>(info.st_size) + operation.text.size() > operation.maxBytes) {
      fs::path older = target;
      older += ".1";
      if (::rename(target.c_str(), older.c_str()) != 0) failure = "cannot set it aside: " + LastError();
    }
  }
  // Never through a link, nor blocking on a pipe put in the file's place since the check.
  const int fd = failure.empty() ? ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644) : -1;
  if (failure.empty() && fd < 0) failure = LastError();
  if (fd >= 0) {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
      failure = "is not a regular file";
    else if (!WriteFully(fd, operation.text))
      failure = LastError();
    ::close(fd);
  }
  if (failure.empty()) return true;
  Log::Warning("Cannot append to " + target.string() + ": " + failure);
  return false;
}

bool Storage::ReplaceNow(const FileOperation& operation) {
  const fs::path target = PathOf(operation.name);
  const std::string_view text = operation.text;
  const fs::path previous = operation.keepPreviousAs.empty() ? fs::path() : PathOf(operation.keepPreviousAs);
  // Beside the target, so the final rename stays within one file system.
  std::string temporary = (target.parent_path() / ".").string();
  temporary += target.filename().string();
  temporary += kTemporarySuffix;
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    Log::Warning("Cannot write " + target.string() + ": " + LastError());
    return false;
  }
  std::string failure;
  if (!WriteFully(fd, text) || ::fsync(fd) != 0) failure = LastError();
  if (::close(fd) != 0 && failure.empty()) failure = LastError();
  if (failure.empty() && !previous.empty()) KeepPrevious(target, previous);
  if (failure.empty() && beforeReplace_ && !beforeReplace_(temporary)) failure = "interrupted";
  if (failure.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) failure = LastError();
  if (!failure.empty()) {
    ::unlink(temporary.c_str());
    Log::Warning("Cannot write " + target.string() + ": " + failure);
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

void Storage::KeepPrevious(const fs::path& target, const fs::path& previous) {
  // A hard link under a temporary name, renamed over the old previous file: at every moment
  // both names hold a whole file.
  std::string link = (previous.parent_path() / ".").string();
  link += previous.filename().string();
  link += kLinkSuffix;
  ::unlink(link.c_str());
  if (::link(target.c_str(), link.c_str()) == 0 && ::rename(link.c_str(), previous.c_str()) == 0) {
    // When a write cut short left both names on one file, the rename did nothing.
    ::unlink(link.c_str());
    return;
  }
  const int error = errno;
  ::unlink(link.c_str());
  if (error == ENOENT || previousWarned_) return;  // nothing to keep yet, or already said
  previousWarned_ = true;
  Log::Warning("Cannot keep " + target.string() + " as " + previous.string() + ": " +
               std::error_code(error, std::generic_category()).message());
}

bool Storage::Rename(std::string_view from, std::string_view to) {
  const fs::path source = PathOf(from);
  const fs::path target = PathOf(to);
  if (source.empty() || target.empty()) return false;
  Flush();  // renames are rare (a file kept aside at load): they wait for the writes before them
  std::error_code error;
  fs::rename(source, target, error);
  if (error) {
    Log::Warning("Cannot rename " + source.string() + " to " + target.string() + ": " +
                 error.message());
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

bool Storage::Remove(std::string_view name) {
  if (PathOf(name).empty()) return false;
  return Carry({.operations = {{FileOperation::Kind::Remove, std::string(name), {}, {}}}, .onCutShort = {}});
}

bool Storage::RemoveNow(const FileOperation& operation) {
  const fs::path path = PathOf(operation.name);
  std::error_code error;
  fs::remove(path, error);
  if (error) {
    Log::Warning("Cannot remove " + path.string() + ": " + error.message());
    return false;
  }
  return true;
}

int Storage::RemoveLeftoverTemporaries() {
  Flush();  // a write under way has a temporary of its own
  int removed = 0;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(root_, error)) {
    std::error_code ignored;
    if (!IsTemporaryName(entry.path().filename().string()) || !entry.is_regular_file(ignored) ||
        entry.is_symlink(ignored))
      continue;
    if (fs::remove(entry.path(), ignored)) ++removed;
  }
  return removed;
}
