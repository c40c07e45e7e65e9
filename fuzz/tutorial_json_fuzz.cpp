// tutorial.json through its reader, its items checked against the shipped catalogue, as the
// game's content load reads it.

#include "content/tutorial_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteInput(kTutorialFile, data, size);
  std::vector<ContentError> errors;
  ReadTutorial(fuzz::ScratchFolder(), &fuzz::ShippedCatalogueIndex(), errors);
  return 0;
}
