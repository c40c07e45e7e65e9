// audio.json through its reader as the game reads it: every sound it describes, each family
// up to the shipped catalogue's highest item level, made with a sound cache and the music on
// the bank's own thread. The cache lives on between inputs, so a mutated file synthesises
// only the sounds it changed and reads the rest back, and the cache's reads and writes are
// fuzzed with it; it is emptied now and then so that it stays small.

#include <filesystem>

#include "content/audio_reader.h"
#include "fuzz_input.h"

namespace {
constexpr int kInputsPerCache = 2000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int highestLevel = HighestItemLevel(fuzz::ShippedContent().merge.itemDatabase);
  static const std::filesystem::path cacheFolder = fuzz::ScratchFolder() / "cache";
  static int inputs = 0;
  if (++inputs % kInputsPerCache == 0) std::filesystem::remove_all(cacheFolder);
  fuzz::WriteInput(kAudioFile, data, size);
  std::vector<ContentError> errors;
  SoundBankOptions options{.cache = SoundCache(cacheFolder), .musicInBackground = true};
  ReadSounds(fuzz::ScratchFolder(), highestLevel, errors, std::move(options)).WaitUntilMade();
  return 0;
}
