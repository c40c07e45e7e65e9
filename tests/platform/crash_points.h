#pragma once
// Crashes in the middle of saving, simulated through Storage's test hook: from the chosen
// write on, every write fails just before its file would be replaced, as if the process had
// been killed there. NextStart opens the data folder again the way the game's start does.

#include <gtest/gtest.h>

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

/// Plays `play` on a game that `make` starts afresh (a harness with `storage` and `dir`):
/// once to count the writes it makes, then once crashing just before each of them and once
/// without a crash. `check` sees each time the folder as the next start finds it, and
/// whether that run went to its end.
template <class Make, class Play, class Check>
void AtEveryCrashPoint(Make make, Play play, Check check) {
  int writes = 0;
  {
    auto game = make();
    const std::shared_ptr<int> counted = CountWrites(game->storage);
    play(*game);
    writes = *counted;
  }
  ASSERT_GT(writes, 0) << "nothing to crash in";
  for (int crashAt = 0; crashAt <= writes; ++crashAt) {
    SCOPED_TRACE("crash before write " + std::to_string(crashAt));
    auto game = make();
    CrashAfter(game->storage, crashAt);
    play(*game);
    check(*NextStart(game->dir.path), crashAt == writes);
  }
}

/// A crash may leave the state from before a change or the one after it, nothing between;
/// a run that went to its end leaves the one after.
template <class State>
void ExpectBeforeOrAfter(const State& found, const State& before, const State& after, bool toTheEnd) {
  if (toTheEnd) {
    EXPECT_EQ(found, after);
  } else {
    EXPECT_TRUE(found == before || found == after) << ::testing::PrintToString(found);
  }
}
