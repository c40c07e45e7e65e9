/*
 * Write and Read meet only in the file: both derive its path from the fingerprint and share one
 * Header, whose defaults supply the magic, version and rate on either side. Read gives up with an
 * empty result at the first check that fails. Write collects its first error in a string, and only
 * an empty string at the end means the clip was kept.
 */
#include "platform/audio/sound_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/audio/audio_clip.h"
#include "platform/audio/hash64.h"
#include "platform/core/log.h"
#include "platform/io/file_reader.h"
#include "platform/io/user_folders.h"

namespace fs = std::filesystem;

namespace {
// Copied to and from the file as it lies in memory, so the order and sizes of the fields are the
// file format.
struct Header {
  char magic[6] = {'M', 'A', 'C', 'L', 'I', 'P'};
  std::uint16_t formatVersion = SoundCache::kFormatVersion;
  std::uint32_t sampleRate = AudioClip::kSampleRate;
  std::uint32_t frameCount = 0;
  std::uint64_t fingerprint = 0;
  std::uint64_t checksum = 0;
};
// 6 + 2 + 4 + 4 + 8 + 8 = 32, so the fields leave no padding whose stray bytes would reach the
// file.
static_assert(sizeof(Header) == 32);

std::uint64_t Checksum(std::span<const float> samples) {
  return Hash64().AddAll(samples).Value();
}

bool WriteFully(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // write may take fewer bytes than offered, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

std::string LastError() { return std::error_code(errno, std::generic_category()).message(); }
}  // namespace

SoundCache::SoundCache(fs::path folder) : folder_(std::move(folder)) {}

fs::path SoundCache::DefaultFolder() { return UserFolder("XDG_CACHE_HOME", ".cache"); }

fs::path SoundCache::PathOf(std::uint64_t fingerprint) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.clip", static_cast<unsigned long long>(fingerprint));
  return folder_ / name;
}

std::optional<std::vector<float>> SoundCache::Read(std::uint64_t fingerprint, int frameCount) const {
  if (frameCount < 0) return std::nullopt;
  const std::size_t dataBytes = static_cast<std::size_t>(frameCount) * sizeof(float);
  FileReadOptions options;
  // Both the limit and the exact size wanted: 1000 frames need 32 + 4000 = 4032 bytes. The size
  // test below also guarantees the header bytes that memcpy takes.
  options.maxBytes = sizeof(Header) + dataBytes;
  options.followLinks = false;
  const FileReadResult file = ReadRegularFile(PathOf(fingerprint), options);
  if (!file.text || file.text->size() != options.maxBytes) return std::nullopt;

  Header expected;
  expected.frameCount = static_cast<std::uint32_t>(frameCount);
  expected.fingerprint = fingerprint;
  Header found;
  std::memcpy(&found, file.text->data(), sizeof found);
  if (std::memcmp(found.magic, expected.magic, sizeof found.magic) != 0 ||
      found.formatVersion != expected.formatVersion || found.sampleRate != expected.sampleRate ||
      found.frameCount != expected.frameCount || found.fingerprint != expected.fingerprint) {
    return std::nullopt;
  }
  std::vector<float> samples(static_cast<std::size_t>(frameCount));
  // An empty vector's data() may be null, which memcpy may not be given even for no bytes.
  if (dataBytes > 0) std::memcpy(samples.data(), file.text->data() + sizeof(Header), dataBytes);
  if (Checksum(samples) != found.checksum) return std::nullopt;
  for (float sample : samples) {
    if (!(std::fabs(sample) <= 1.0f)) return std::nullopt;  // NaN fails too
  }
  return samples;
}

bool SoundCache::Write(std::uint64_t fingerprint, std::span<const float> samples) {
  const fs::path target = PathOf(fingerprint);
  Header header;
  header.frameCount = static_cast<std::uint32_t>(samples.size());
  header.fingerprint = fingerprint;
  header.checksum = Checksum(samples);

  std::string failure;
  std::error_code error;
  fs::create_directories(folder_, error);
  // Beside the target, so the rename stays within one file system.
  std::string temporary = (folder_ / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkstemp writes the chosen name over the X's in place, so the rename and unlink below use the
  // real one.
  const int fd = error ? -1 : ::mkstemp(temporary.data());
  if (error) {
    failure = error.message();
  } else if (fd < 0) {
    failure = LastError();
  } else {
    if (!WriteFully(fd, &header, sizeof header) || !WriteFully(fd, samples.data(), samples.size_bytes()))
      failure = LastError();
    // Closes even after a failed write, to release the descriptor. The write's error was saved
    // beforehand because close may change errno, and the first failure is the one reported.
    if (::close(fd) != 0 && failure.empty()) failure = LastError();
    if (failure.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) failure = LastError();
    if (!failure.empty()) ::unlink(temporary.c_str());
  }
  if (failure.empty()) return true;
  if (!warned_) {
    warned_ = true;
    Log::Warning("Cannot keep synthesised sounds in " + folder_.string() + ": " + failure);
  }
  return false;
}
