#pragma once
// SaveFile: how the game's save files (the board, the tasks, the stored settings) are read
// and written through Storage. Every write keeps the file it replaces as "<name>.previous",
// one generation back. Loading hands the current file to its reader; when the file cannot
// be read, or the reader finds nothing usable in it, the file is kept aside as
// "<name>.corrupt" and the previous generation is read instead, with a warning, before the
// owner falls back to a fresh start. A file that cannot be kept aside is never overwritten:
// it is not written again in this run, and the warning says so.
//
// A write made while a SaveChange is open joins that change instead of being written at once.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/io/storage.h"

class SaveFile {
 public:
  /// Takes `text` into its owner, or names the `problem` and leaves the owner unchanged.
  using Reader = std::function<bool(const std::string& text, std::string& problem)>;

  static std::string PreviousName(std::string_view name) { return std::string(name) + ".previous"; }
  static std::string CorruptName(std::string_view name) { return std::string(name) + ".corrupt"; }

  /// Hands the save's text to `read`: the current file, else its previous generation; a file
  /// over `maxBytes` cannot be read. False when there is no file (a first start) or neither
  /// generation is usable (a fresh start).
  static bool Load(Storage& storage, std::string_view name, const Reader& read,
                   std::size_t maxBytes = Storage::kMaxReadBytes);
  /// Replaces the save with `text`, keeping the old file as the previous generation, or adds
  /// the write to the open SaveChange. False when nothing was written or added.
  static bool Write(Storage& storage, std::string_view name, std::string_view text);
};
