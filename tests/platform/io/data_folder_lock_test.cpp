/*
 * Checks that DataFolderLock gives a data folder to one holder at a time, frees it when that
 * holder is destroyed, and refuses a symbolic link where its lock file belongs.
 */
#include "platform/io/data_folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndFreeAgainOnceItGoes) {
  TempDir folder;
  std::optional<DataFolderLock> first(std::in_place, folder.path);
  ASSERT_TRUE(first->Held()) << first->Error();
  EXPECT_TRUE(fs::is_regular_file(folder.path / DataFolderLock::kFileName));

  // The lock is on the open file, so a second opening fails even within one process.
  const DataFolderLock second(folder.path);
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(second.Error(), "data folder " + folder.path.string() + " is in use by another running game");

  // Destroying the holder gives up the lock, not the file, so the next lock has to succeed on a
  // file that already exists.
  first.reset();
  EXPECT_TRUE(DataFolderLock(folder.path).Held()) << "the file left behind is no obstacle";
}

TEST(DataFolderLockTest, ALinkInPlaceOfTheLockFileIsRefused) {
  TempDir folder;
  const fs::path outside = folder.path / "outside.txt";
  // The link gets an existing regular file as its target, so the refusal comes from the link
  // itself.
  std::ofstream(outside) << "not the game's";
  fs::create_symlink(outside, folder.path / DataFolderLock::kFileName);
  const DataFolderLock lock(folder.path);
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(lock.Error(), "cannot open " + (folder.path / DataFolderLock::kFileName).string() +
                              ": is a symbolic link");
}

}  // namespace
