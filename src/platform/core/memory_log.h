#pragma once
// MemoryLog: the process's resident memory, written to a file once a minute of simulated time,
// so that a long headless run shows whether memory stays flat. A test aid behind the
// --memory-log option; the game itself never reads it. Each line is
//
//   <minute> <resident KiB>
//
// starting with minute 0 at the first sample. Resident memory is VmRSS of /proc/self/status.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

class MemoryLog {
 public:
  /// Starts the file afresh; Open() tells whether that worked.
  explicit MemoryLog(const std::filesystem::path& path);
  bool Open() const { return static_cast<bool>(out_); }

  /// Writes one line for each whole minute of `seconds` not yet written.
  void Sample(double seconds);

  /// VmRSS of this process in KiB; empty where the system does not tell it.
  static std::optional<std::int64_t> ResidentKiB();

 private:
  std::ofstream out_;
  std::int64_t nextMinute_ = 0;
};
