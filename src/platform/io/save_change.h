#pragma once
// SaveChange: writes of several save files that must land together, such as the board and
// the task file when a handed-in task is recorded, or the board and the stored energy when
// a generator spends energy on an item. While a change is open, SaveFile::Write only notes
// each file's newest text; when the outermost change closes, they are written in this
// order: a journal holding every new text, then each file in the order it was first
// written, then the journal is removed. A crash on the way leaves the journal, and the next
// start writes its texts before any save is read (FinishInterrupted), so no crash leaves
// the files telling different stories. A change of one file is written as a plain save.
//
// A change whose journal cannot be written writes nothing: the files keep their last
// consistent state. One whose journal was written but not all of its files stops every
// save for the rest of the run, because a newer save would be undone by the next start,
// which finishes the journal.
//
//   { SaveChange change(engine().storage()); board.SaveBoard(); energy.UseEnergy(2); }

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/storage.h"

class SaveChange {
 public:
  static constexpr std::string_view kJournalFileName = "Journal.data";

  /// Opens a change on `storage`, or joins the one already open there.
  explicit SaveChange(Storage& storage);
  /// The outermost change writes what was gathered.
  ~SaveChange();
  SaveChange(const SaveChange&) = delete;
  SaveChange& operator=(const SaveChange&) = delete;

  /// At start, before any save is read: the change a crash cut short is written to its
  /// end and its journal removed.
  static void FinishInterrupted(Storage& storage);

 private:
  friend class SaveFile;
  struct FileText {
    std::string name;
    std::string text;
  };

  /// When a change is open on `storage`, the write of `name` joins it: true.
  static bool Join(Storage& storage, std::string_view name, std::string_view text);
  /// A change stopped half-way: no save may be written in this run.
  static bool IsUnfinished(const Storage& storage) { return storage.changeUnfinished_; }
  static void StopSaving(Storage& storage);
  /// The files of the journal left in the data folder, or nothing when it is unreadable.
  static std::optional<std::vector<FileText>> ReadJournal(Storage& storage);

  void Write();

  Storage& storage_;
  bool outermost_;
  /// In the order first written; a later write of the same file replaces its text.
  std::vector<FileText> files_;
};
