// character.json through its reader.

#include "content/character_reader.h"
#include "fuzz_input.h"

// Each run overwrites the file, then reads it from the folder; the error list is discarded, since
// malformed input is expected.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteInput(kCharacterFile, data, size);
  std::vector<ContentError> errors;
  ReadCharacter(fuzz::ScratchFolder(), errors);
  return 0;
}
