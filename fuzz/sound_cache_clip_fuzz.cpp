// A kept clip of the sound cache through the cache's reader. The game asks for a clip by its
// recipe's fingerprint and length; here it asks for the clip the file's header names, of the
// length the file's size gives, so that every check behind those two is reached.

#include <cstring>

#include "fuzz_input.h"
#include "platform/audio/sound_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The header: six letters, the format version (2 bytes), the rate and the frame count
  // (4 each), then the fingerprint (8) and the checksum (8); the frames follow.
  constexpr std::size_t kHeaderBytes = 32, kFingerprintAt = 16;
  std::uint64_t fingerprint = 0;
  if (size >= kHeaderBytes) std::memcpy(&fingerprint, data + kFingerprintAt, sizeof fingerprint);
  const int frameCount = size >= kHeaderBytes ? static_cast<int>((size - kHeaderBytes) / sizeof(float)) : 0;
  const SoundCache cache(fuzz::ScratchFolder());
  fuzz::ClearScratch();
  fuzz::WriteInput(cache.PathOf(fingerprint).filename().string(), data, size);
  cache.Read(fingerprint, frameCount);
  return 0;
}
