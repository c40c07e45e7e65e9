#pragma once
// MemoryLog: the process's resident memory, written to a file once a minute of simulated time,
// so that a long headless run shows whether memory stays flat. A test aid behind the
// --memory-log option; the game itself never reads it. Each line is
//
//   <minute> <resident KiB> <heap KiB>
//
// starting with minute 0 at the first sample. Resident memory is VmRSS of /proc/self/status;
// the heap is what the program has allocated and not yet freed, as its allocator counts it.
// The two tell a growing program from an allocator that keeps what was freed (the address
// sanitizer's quarantine, for one). An unknown figure is written as -1.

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
  /// The bytes allocated and not yet freed, in KiB; empty where the allocator does not tell it.
  static std::optional<std::int64_t> HeapKiB();

 private:
  std::ofstream out_;
  std::int64_t nextMinute_ = 0;
};
