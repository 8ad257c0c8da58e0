#include "platform/exclusive_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/input_file.h"
#include "platform/path.h"
#include "support/file_opener_process.h"
#include "support/temp_folder.h"

namespace {

using platform::ExclusiveFile;
using testing_support::FileOpenerProcess;
using testing_support::OtherProcessCanOpenAndLock;
using testing_support::TempFolder;
using testing_support::WriteFile;

class ExclusiveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(file_, "content"); }

  TempFolder folder_;
  const std::wstring file_ = folder_ / L"游戏 data.pak";
};

TEST_F(ExclusiveFileTest, HeldFileIsRefusedToOthersUntilReleased) {
  ExclusiveFile held(file_);
  ASSERT_TRUE(held.IsHeld());
  // The attempt breaks the lease, which the kernel signals to this process: it survives.
  EXPECT_FALSE(OtherProcessCanOpenAndLock(file_));
  EXPECT_FALSE(ExclusiveFile(folder_ / L"./游戏 data.pak").IsHeld());
  EXPECT_TRUE(held.IsHeld());

  ExclusiveFile moved(std::move(held));
  EXPECT_TRUE(moved.IsHeld());
  EXPECT_FALSE(held.IsHeld());
  moved.Release();
  EXPECT_TRUE(OtherProcessCanOpenAndLock(file_));
  EXPECT_TRUE(ExclusiveFile(file_).IsHeld());
}

// Reading a held file, under any name, is refused at once instead of after the kernel's
// time for breaking the hold's lease, also in the process that holds it.
TEST_F(ExclusiveFileTest, HeldFileIsNotReadWhileHeld) {
  const std::wstring hardLink = folder_ / L"hard link";
  ASSERT_EQ(link(platform::NativePath(file_).c_str(), platform::NativePath(hardLink).c_str()), 0);
  const ExclusiveFile held(file_);
  ASSERT_TRUE(held.IsHeld());
  EXPECT_FALSE(platform::InputFile::Open(hardLink).has_value());
}

TEST_F(ExclusiveFileTest, FileOpenElsewhereCannotBeHeld) {
  {
    const FileOpenerProcess opener(file_);
    ASSERT_TRUE(opener.Opened());
    EXPECT_TRUE(platform::OtherProcessHasOpen(file_));
    EXPECT_FALSE(ExclusiveFile(file_).IsHeld());
  }
  EXPECT_FALSE(platform::OtherProcessHasOpen(file_));
  EXPECT_TRUE(ExclusiveFile(file_).IsHeld());
}

// Folders can be held, as the Windows open with backup semantics opens them.
TEST_F(ExclusiveFileTest, WritableRegularFilesAndFoldersCanBeHeld) {
  const std::wstring subfolder = folder_ / L"子 folder";
  mkdir(platform::NativePath(subfolder).c_str(), 0755);
  mkfifo(platform::NativePath(folder_ / L"fifo").c_str(), 0666);
  const std::wstring readOnly = folder_ / L"read-only";
  WriteFile(readOnly, "content");
  chmod(platform::NativePath(readOnly).c_str(),
        0444);  // refused even for root, as the read-only attribute is
  struct Case {
    std::wstring path;
    bool held;
  };
  const Case cases[] = {{file_, true},
                        {subfolder, true},
                        {folder_ / L"missing", false},
                        {folder_ / L"fifo", false},
                        {L"/dev/null", false},
                        {readOnly, false}};
  for (const Case& c : cases) {
    const ExclusiveFile file(c.path);
    EXPECT_EQ(file.IsHeld(), c.held) << platform::NativePath(c.path);
    if (c.held) {
      EXPECT_FALSE(OtherProcessCanOpenAndLock(c.path)) << platform::NativePath(c.path);
    }
  }
}

TEST_F(ExclusiveFileTest, FolderOpenElsewhereCannotBeHeld) {
  const FileOpenerProcess opener(folder_.Path());
  ASSERT_TRUE(opener.Opened());
  EXPECT_FALSE(ExclusiveFile(folder_.Path()).IsHeld());
}

TEST_F(ExclusiveFileTest, OwnOpenFilesAreNotOtherProcesses) {
  const ExclusiveFile held(file_);
  ASSERT_TRUE(held.IsHeld());
  EXPECT_FALSE(platform::OtherProcessHasOpen(file_));
}

}  // namespace
