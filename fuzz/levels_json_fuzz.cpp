// levels.json through its reader, checked against the shipped catalogue and enemy templates.

#include "content/levels_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteInput(kLevelsFile, data, size);
  std::vector<ContentError> errors;
  ReadLevels(fuzz::ScratchFolder(), &fuzz::ShippedCatalogueIndex(), &fuzz::ShippedEnemies(), errors);
  return 0;
}
