#pragma once
// Crashes in the middle of saving, simulated through Storage's test hook: from the chosen
// write on, every write fails just before its file would be replaced, as if the process had
// been killed there. NextStart opens the data folder again the way the game's start does.

#include <filesystem>
#include <memory>

#include "platform/io/save_change.h"
#include "platform/io/storage.h"

/// Counts the writes `storage` makes from now on.
inline std::shared_ptr<int> CountWrites(Storage& storage) {
  auto writes = std::make_shared<int>(0);
  storage.SetBeforeReplaceHook([writes](const std::filesystem::path&) {
    ++*writes;
    return true;
  });
  return writes;
}

/// The next `survivingWrites` writes of `storage` land; the one after it is where the crash comes.
inline void CrashAfter(Storage& storage, int survivingWrites) {
  auto writes = std::make_shared<int>(0);
  storage.SetBeforeReplaceHook([writes, survivingWrites](const std::filesystem::path&) {
    return (*writes)++ < survivingWrites;
  });
}

/// The data folder as the next start sees it, once it has finished what a crash cut short.
inline std::unique_ptr<Storage> NextStart(const std::filesystem::path& folder) {
  auto storage = std::make_unique<Storage>(folder);
  SaveChange::FinishInterrupted(*storage);
  return storage;
}
