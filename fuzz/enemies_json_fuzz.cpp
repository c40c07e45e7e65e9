// enemies.json through its reader.

#include "content/enemies_reader.h"
#include "fuzz_input.h"

// Neither the enemies read nor the errors are looked at, so bad input passes unless the reader
// itself crashes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteInput(kEnemiesFile, data, size);
  std::vector<ContentError> errors;
  ReadEnemies(fuzz::ScratchFolder(), errors);
  return 0;
}
