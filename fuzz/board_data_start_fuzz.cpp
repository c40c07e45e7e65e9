// Board.data read where the game reads it: the first frames of the merge side, which put
// every item read on its tile or the stack, then a quit, which saves it again. A scene per
// input is slow; board_data_fuzz takes the record reader alone through many more inputs.

#include "fuzz_input.h"
#include "merge/merge_board.h"
#include "merge_side.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearScratch();
  fuzz::WriteInput(MergeBoard::saveFileName, data, size);
  fuzz::StartMergeSide();
  return 0;
}
