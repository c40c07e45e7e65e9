/*
 * Checks how folders are derived from the environment: an absolute path in the named variable
 * wins, and otherwise a fixed place under HOME is used. HOME is overridden as well, so the results
 * do not depend on the machine.
 */
#include "platform/io/user_folders.h"

#include <gtest/gtest.h>

#include "platform/audio/sound_cache.h"
#include "platform/env_override.h"
#include "platform/io/storage.h"

namespace fs = std::filesystem;

namespace {
TEST(UserFoldersTest, AnAbsoluteVariableNamesThePlaceElseTheFallbackUnderHome) {
  const EnvOverride home("HOME", "/home/player");
  {
    const EnvOverride xdg("XDG_TEST_HOME", "/srv/xdg");
    EXPECT_EQ(UserFolder("XDG_TEST_HOME", ".test"), fs::path("/srv/xdg/merge-arena"));
  }
  // A null pointer stands for an unset variable. It needs the cast because a list of nullptr and
  // string literals has no common type to deduce.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/xdg"}) {
    SCOPED_TRACE(ignored ? ignored : "(unset)");
    const EnvOverride xdg("XDG_TEST_HOME", ignored);
    EXPECT_EQ(UserFolder("XDG_TEST_HOME", ".test"), fs::path("/home/player/.test/merge-arena"));
  }
}

TEST(UserFoldersTest, SavesAndKeptSoundsEachHaveTheirOwnPlace) {
  const EnvOverride home("HOME", "/home/player");
  const EnvOverride data("XDG_DATA_HOME", nullptr);
  const EnvOverride cache("XDG_CACHE_HOME", nullptr);
  EXPECT_EQ(Storage::DefaultDataDir(), fs::path("/home/player/.local/share/merge-arena"));
  EXPECT_EQ(SoundCache::DefaultFolder(), fs::path("/home/player/.cache/merge-arena"));
  const EnvOverride xdgCache("XDG_CACHE_HOME", "/srv/cache");
  EXPECT_EQ(SoundCache::DefaultFolder(), fs::path("/srv/cache/merge-arena"));
}
}  // namespace
