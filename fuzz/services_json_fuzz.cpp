// services.json through its reader.

#include "app/run/services_config.h"
#include "fuzz_input.h"

// Overwrites the scratch folder's services file with the input and loads it, dropping whatever it
// returns or reports.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteInput(ServicesConfig::kFile, data, size);
  std::vector<ContentError> errors;
  ServicesConfig::Load(fuzz::ScratchFolder(), errors);
  return 0;
}
