#include "platform/io/data_folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndFreeAgainOnceItGoes) {
  TempFolder folder;
  std::optional<DataFolderLock> first(std::in_place, folder.Path());
  ASSERT_TRUE(first->Held()) << first->Error();
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / DataFolderLock::kFileName));

  // The lock is on the open file, so a second opening fails even within one process.
  const DataFolderLock second(folder.Path());
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(second.Error(), "data folder " + folder.Path().string() + " is in use by another running game");

  first.reset();
  EXPECT_TRUE(DataFolderLock(folder.Path()).Held()) << "the file left behind is no obstacle";
}

TEST(DataFolderLockTest, ALinkInPlaceOfTheLockFileIsRefused) {
  TempFolder folder;
  const fs::path outside = folder.Path() / "outside.txt";
  std::ofstream(outside) << "not the game's";
  fs::create_symlink(outside, folder.Path() / DataFolderLock::kFileName);
  const DataFolderLock lock(folder.Path());
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(lock.Error(), "cannot open " + (folder.Path() / DataFolderLock::kFileName).string() +
                              ": is a symbolic link");
}

}  // namespace
