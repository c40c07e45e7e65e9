#pragma once
// Reading a whole file that the game did not write itself, or that someone may have replaced:
// only a regular file is read (a named pipe, a device or a folder in its place is refused
// instead of blocking or reading for ever), and only up to a size cap, so /dev/zero or a
// runaway file cannot eat the memory.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

struct FileReadResult {
  std::optional<std::string> text;  ///< the whole file, when it could be read
  std::string error;                ///< otherwise why not, in a few words ("is not a regular file")
  bool missing = false;             ///< true when nothing is there at all
};

struct FileReadOptions {
  /// Files larger than this are refused; content and saves are far smaller.
  std::size_t maxBytes = 64u << 20;
  /// When false, a symbolic link in the final place is refused rather than followed.
  bool followLinks = true;
};

/// Reads `path` whole under `options`.
FileReadResult ReadRegularFile(const std::filesystem::path& path, const FileReadOptions& options = {});
