#include "platform/core/memory_log.h"

#include <malloc.h>

#include <cstddef>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define MERGE_ARENA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MERGE_ARENA_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef MERGE_ARENA_ADDRESS_SANITIZER
// The sanitizer's own count (its allocator replaces malloc's, whose figures read as nothing);
// declared here because gcc ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

MemoryLog::MemoryLog(const std::filesystem::path& path) : out_(path, std::ios::trunc) {}

void MemoryLog::Sample(double seconds) {
  if (seconds < nextMinute_ * 60.0) return;
  const std::optional<std::int64_t> resident = ResidentKiB();
  const std::optional<std::int64_t> heap = HeapKiB();
  // One reading stands for every minute a long frame passed over.
  for (; nextMinute_ * 60.0 <= seconds; ++nextMinute_)
    out_ << nextMinute_ << ' ' << resident.value_or(-1) << ' ' << heap.value_or(-1) << '\n';
  out_.flush();
}

std::optional<std::int64_t> MemoryLog::ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      std::int64_t kib = 0;
      if (status >> kib) return kib;
      return std::nullopt;
    }
    status.ignore(1 << 20, '\n');
  }
  return std::nullopt;
}

std::optional<std::int64_t> MemoryLog::HeapKiB() {
#ifdef MERGE_ARENA_ADDRESS_SANITIZER
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__GLIBC__)
  // Small blocks in the arenas plus the large ones malloc maps by themselves.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>((info.uordblks + info.hblkhd) / 1024);
#else
  return std::nullopt;
#endif
}
