#pragma once
// The check the save targets make after the game has read a hostile file: whatever it saved
// in turn must read back as what it is. A file the game turns into a save it cannot read
// again would lose the player's game at the next start, so that is a finding as much as a
// crash is.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "platform/io/save_manager.h"
#include "platform/io/storage.h"

namespace fuzz {

/// Reports what the game left wrong with `name` and aborts, which the fuzzer takes as a finding.
[[noreturn]] inline void Fail(std::string_view name, const std::string& why) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(), why.c_str());
  std::abort();
}

/// Aborts when `name` exists but does not read as a `Record`.
template <class Record>
void ExpectReadable(Storage& storage, std::string_view name) {
  const std::optional<std::string> text = storage.ReadAll(name);
  if (!text) return;
  std::string error;
  if (!SaveManager::FromText<Record>(*text, error)) Fail(name, "saved unreadable: " + error);
}

/// The save `name` in the scratch folder holding `data`, read as the game reads it
/// (SaveManager::LoadObject, Deserialize included); a record read must write back as text
/// that reads as the same record.
template <class Record>
void ReadSave(std::string_view name, const std::uint8_t* data, std::size_t size) {
  ClearScratch();
  WriteInput(name, data, size);
  Storage storage(ScratchFolder());
  bool fileThere = false;
  const std::unique_ptr<Record> record = SaveManager::LoadObject<Record>(storage, std::string(name), fileThere);
  if (!record) return;
  const std::string written = SaveManager::ToText(*record);
  std::string error;
  const std::unique_ptr<Record> reread = SaveManager::FromText<Record>(written, error);
  if (!reread) Fail(name, "saved unreadable: " + error);
  if (SaveManager::ToText(*reread) != written) Fail(name, "reads back otherwise: " + written);
}

}  // namespace fuzz
