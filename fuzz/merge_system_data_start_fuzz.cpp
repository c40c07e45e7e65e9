// MergeSystem.data read where the game reads it: the first frames of the merge side, which
// offer the tasks read and replay every completed one into the stats, then a quit. A scene
// per input is slow; merge_system_data_fuzz takes the record reader alone through many more
// inputs.

#include "fuzz_input.h"
#include "merge_side.h"
#include "tasks/merge_task_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearScratch();
  fuzz::WriteInput(MergeTaskSystem::saveFileName, data, size);
  fuzz::StartMergeSide();
  return 0;
}
