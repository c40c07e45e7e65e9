// board.json through its reader, its items checked against the shipped catalogue.

#include "content/board_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteInput(kBoardFile, data, size);
  std::vector<ContentError> errors;
  ReadBoard(fuzz::ScratchFolder(), &fuzz::ShippedCatalogueIndex(), errors);
  return 0;
}
