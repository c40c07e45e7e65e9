#include "platform/core/memory_log.h"

#include <string>

MemoryLog::MemoryLog(const std::filesystem::path& path) : out_(path, std::ios::trunc) {}

void MemoryLog::Sample(double seconds) {
  if (seconds < nextMinute_ * 60.0) return;
  const std::optional<std::int64_t> resident = ResidentKiB();
  // One reading stands for every minute a long frame passed over.
  for (; nextMinute_ * 60.0 <= seconds; ++nextMinute_) out_ << nextMinute_ << ' ' << resident.value_or(-1) << '\n';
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
