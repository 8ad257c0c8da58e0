/*
 * Checks that a lock on a file or a folder admits one holder at a time, in this process or
 * another, while plain opening of the path still works, and that releasing it lets the next lock
 * succeed.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/file_opener_process.h"
#include "support/temp_folder.h"

namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

// Files and folders alike: the installer locks the game folder.
TEST(FileLockTest, OneLockAtATimeWhileOthersStillOpenThePath) {
  TempFolder folder;
  const std::wstring file = folder / L"package.7z";
  WriteFile(file, "package");
  for (const std::wstring& path : {file, folder.Path()}) {
    std::optional<platform::FileLock> first(path);
    ASSERT_TRUE(first->IsLocked());

    EXPECT_FALSE(platform::FileLock(path).IsLocked());
    EXPECT_FALSE(testing_support::OtherProcessCanOpenAndLock(path));
    const testing_support::FileOpenerProcess reader(path);
    EXPECT_TRUE(reader.Opened());

    // Resetting the optional destroys the first lock, which is what releases it, so that a new
    // lock can succeed.
    first.reset();
    EXPECT_TRUE(platform::FileLock(path).IsLocked());
  }
}

TEST(FileLockTest, MissingFileIsNotLocked) {
  TempFolder folder;
  EXPECT_FALSE(platform::FileLock(folder / L"missing").IsLocked());
}

}  // namespace
