// MergeSystem.data through the record reader the task system loads it with.

#include "saved_files.h"
#include "tasks/merge_task_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ReadSave<MergeSystemSaveObj>(MergeTaskSystem::saveFileName, data, size);
  return 0;
}
