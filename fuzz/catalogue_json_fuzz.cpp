// catalogue.json through its reader; a catalogue that loads without a problem goes on to
// the lookups the game builds from it.

#include <utility>

#include "catalogue/merge_database.h"
#include "content/catalogue_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteInput(kCatalogueFile, data, size);
  std::vector<ContentError> errors;
  CatalogueContent catalogue = ReadCatalogue(fuzz::ScratchFolder(), errors);
  if (errors.empty()) MergeDatabase database(std::move(catalogue.itemDatabase), std::move(catalogue.taskDatabase));
  return 0;
}
