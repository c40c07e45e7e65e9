// audio.json through its reader, which synthesises every sound it describes, each family up
// to the shipped catalogue's highest item level.

#include "content/audio_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int highestLevel = HighestItemLevel(fuzz::ShippedContent().merge.itemDatabase);
  fuzz::WriteInput(kAudioFile, data, size);
  std::vector<ContentError> errors;
  ReadSounds(fuzz::ScratchFolder(), highestLevel, errors);
  return 0;
}
