/*
 * Loads a save, falling back to its previous generation when the current text is refused, and
 * passes writes to the open change or straight to storage. Load may stop a single name and an
 * unfinished change stops them all; Write checks both.
 */
#include "platform/io/save_file.h"

#include "platform/core/log.h"
#include "platform/io/save_change.h"

namespace {

// False, with the problem named, when the file is not there as a text `read` takes.
bool ReadFile(const FileReadResult& file, const SaveFile::Reader& read, std::string& problem) {
  if (!file.text) {
    problem = file.error;
    return false;
  }
  return read(*file.text, problem);
}

}  // namespace

bool SaveFile::Load(Storage& storage, std::string_view name, const Reader& read, std::size_t maxBytes) {
  const std::string current(name);
  const FileReadResult file = storage.Read(current, maxBytes);
  // An absent file ends the load quietly: no warning, and the previous generation is not tried.
  if (file.missing) return false;
  std::string problem;
  if (ReadFile(file, read, problem)) return true;

  const std::string corrupt = CorruptName(name);
  const bool keptAside = storage.Rename(current, corrupt);
  // The unreadable file still holds its name, so later writes to that name must be refused to keep
  // it from being replaced.
  if (!keptAside) storage.StopWriting(current);
  const std::string previous = PreviousName(name);
  const FileReadResult previousFile = storage.Read(previous, maxBytes);
  std::string previousProblem;
  // The reader can run a second time here, after failing on the current text, so it must cope with
  // anything its first run left behind.
  const bool previousRead = !previousFile.missing && ReadFile(previousFile, read, previousProblem);

  std::string what = current + " could not be read (" + problem + ")";
  what += keptAside ? "; it was kept as " + corrupt + " and " : " nor kept aside, so it is not written this session; ";
  what += previousRead ? previous + " was loaded instead" : "a fresh one is started";
  Log::Warning(what);
  return previousRead;
}

bool SaveFile::Write(Storage& storage, std::string_view name, std::string_view text) {
  if (storage.IsWritingStopped(name) || SaveChange::IsUnfinished(storage)) return false;
  // True here means only that the text was noted; it reaches storage when the outermost change
  // closes.
  if (SaveChange::Join(storage, name, text)) return true;
  return storage.WriteAll(name, text, PreviousName(name));
}
