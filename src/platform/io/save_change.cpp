#include "platform/io/save_change.h"

#include <climits>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/io/save_file.h"

namespace {

using Json = nlohmann::ordered_json;

// {"files":[{"name":"Board.data","text":"..."},{"name":"MergeSystem.data","text":"..."}]}
template <class Files>
std::string JournalText(const Files& files) {
  Json list = Json::array();
  for (const auto& file : files) list.push_back({{"name", file.name}, {"text", file.text}});
  return Json{{"files", std::move(list)}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A name a change could have written: one plain file of the data folder, short enough to keep
// its previous generation beside it. Any other name was written into the journal from outside,
// and following it would fail at every start and stop every save.
bool IsSaveName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && SaveFile::PreviousName(name).size() <= NAME_MAX;
}

}  // namespace

SaveChange::SaveChange(Storage& storage) : storage_(storage), outermost_(storage.openChange_ == nullptr) {
  if (outermost_) storage_.openChange_ = this;
}

SaveChange::~SaveChange() {
  if (!outermost_) return;
  storage_.openChange_ = nullptr;
  Write();
}

bool SaveChange::Join(Storage& storage, std::string_view name, std::string_view text) {
  SaveChange* change = storage.openChange_;
  if (!change) return false;
  for (FileText& file : change->files_) {
    if (file.name == name) {
      file.text = text;
      return true;
    }
  }
  change->files_.push_back({std::string(name), std::string(text)});
  return true;
}

void SaveChange::Write() {
  if (files_.empty()) return;
  if (files_.size() == 1) {
    storage_.WriteAll(files_[0].name, files_[0].text, SaveFile::PreviousName(files_[0].name));
    return;
  }
  // One job, so a failure anywhere stops what follows it, also on the background writer.
  WriteJob job{.operations = {{FileOperation::Kind::Replace, std::string(kJournalFileName), JournalText(files_), {}}},
               .onCutShort = [&storage = storage_] { StopSaving(storage); }};
  for (FileText& file : files_) {
    std::string previous = SaveFile::PreviousName(file.name);
    job.operations.push_back({FileOperation::Kind::Replace, std::move(file.name), std::move(file.text), std::move(previous)});
  }
  job.operations.push_back({FileOperation::Kind::Remove, std::string(kJournalFileName), {}, {}});
  storage_.Carry(std::move(job));
}

void SaveChange::StopSaving(Storage& storage) {
  storage.changeUnfinished_ = true;
  Log::Warning(std::string("A save could not be written to its end; nothing more is saved this session, and the "
                           "next start finishes it from ") +
               std::string(kJournalFileName));
}

std::optional<std::vector<SaveChange::FileText>> SaveChange::ReadJournal(Storage& storage) {
  const std::optional<std::string> text = storage.ReadAll(kJournalFileName);
  const Json journal = text ? Json::parse(*text, nullptr, false) : Json();
  if (!journal.is_object() || !journal.contains("files") || !journal["files"].is_array()) return std::nullopt;
  std::vector<FileText> files;
  for (const Json& file : journal["files"]) {
    if (!file.is_object() || !file.contains("name") || !file["name"].is_string() || !file.contains("text") ||
        !file["text"].is_string() || !IsSaveName(file["name"].get<std::string>()))
      return std::nullopt;
    files.push_back({file["name"].get<std::string>(), file["text"].get<std::string>()});
  }
  return files;
}

void SaveChange::FinishInterrupted(Storage& storage) {
  if (!storage.Exists(kJournalFileName)) return;
  const std::optional<std::vector<FileText>> files = ReadJournal(storage);
  if (!files) {
    // Journals are written whole, so an unreadable one was damaged from outside: it is not followed.
    const std::string corrupt = SaveFile::CorruptName(kJournalFileName);
    const bool keptAside = storage.Rename(kJournalFileName, corrupt);
    Log::Warning(std::string(kJournalFileName) + " could not be read and was not followed" +
                 (keptAside ? "; it was kept as " + corrupt : ""));
    return;
  }

  std::string names;
  for (const FileText& file : *files) {
    // A file the change had already written keeps its previous generation as it is.
    if (storage.ReadAll(file.name) == file.text) continue;
    if (!storage.WriteAll(file.name, file.text, SaveFile::PreviousName(file.name))) {
      StopSaving(storage);
      return;
    }
    names += (names.empty() ? "" : ", ") + file.name;
  }
  if (!storage.Remove(kJournalFileName)) {
    StopSaving(storage);
    return;
  }
  Log::Info("Finished a save a crash had interrupted" + (names.empty() ? std::string() : ": " + names));
}
