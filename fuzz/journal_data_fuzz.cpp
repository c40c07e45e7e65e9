// Journal.data read where the game reads it: at start, before any save is read, the change a
// crash cut short is finished from it. A journal is followed to its end or kept aside; one
// left in place would be followed again at every start and stop every save of every run.

#include "platform/io/save_change.h"
#include "saved_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearScratch();
  fuzz::WriteInput(SaveChange::kJournalFileName, data, size);
  Storage storage(fuzz::ScratchFolder());
  SaveChange::FinishInterrupted(storage);
  if (storage.Exists(SaveChange::kJournalFileName))
    fuzz::Fail(SaveChange::kJournalFileName, "left in place, so every start would stop saving");
  return 0;
}
