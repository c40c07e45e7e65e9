// animations.json through its reader.

#include "content/animations_reader.h"
#include "fuzz_input.h"

// Puts each input in place of the last and reads it; reported errors are dropped, so a rejected
// file passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteInput(kAnimationsFile, data, size);
  std::vector<ContentError> errors;
  ReadAnimations(fuzz::ScratchFolder(), errors);
  return 0;
}
