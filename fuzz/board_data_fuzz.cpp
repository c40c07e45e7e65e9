// Board.data through the record reader the board loads it with.

#include "merge/merge_board.h"
#include "saved_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ReadSave<MergeBoardSaveObj>(MergeBoard::saveFileName, data, size);
  return 0;
}
