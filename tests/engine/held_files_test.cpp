/*
 * Tests HeldFiles, which keeps game files open so that another process cannot open and lock them,
 * inside a GameLayout with an InstallerRun attached. Each refused hold shows one error box through
 * the installer's recorded report, so the tests check both the return value and the box. Holds are
 * counted and can be released one at a time or all at once; another process then checks whether a
 * released file can be opened and locked again.
 */
#include "engine/held_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/path.h"
#include "support/file_opener_process.h"
#include "support/game_layout.h"
#include "support/installer_run.h"

namespace {

using engine_testing::InstallerRun;
using testing_support::FileOpenerProcess;
using testing_support::GameLayout;
using testing_support::OtherProcessCanOpenAndLock;
using testing_support::WriteFile;

class HeldFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(first_, "1");
    WriteFile(second_, "2");
  }

  // Requires exactly one box so far; its text wraps the path in the message key as the report
  // records it.
  void ExpectRefusalShown(const std::wstring& path) {
    const auto& boxes = installer_.report->boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"[Installing_FileFalid " + path + L"]");
    EXPECT_EQ(boxes[0].caption, L"(Error)");
  }

  GameLayout game_;
  // installer_ is declared after game_ because members are built in declaration order, and
  // InstallerRun starts from the layout.
  InstallerRun installer_{game_};
  // WithNativeSeparators turns the backslash into the system separator, so first_ names a real
  // file inside data.
  const std::wstring first_ =
      platform::JoinPath(game_.Root(), platform::WithNativeSeparators(L"data\\first.pak"));
  const std::wstring second_ = platform::JoinPath(game_.Root(), L"second 文件.dat");
  HeldFiles held_;
};

TEST_F(HeldFilesTest, FileKeptOpenByAnotherProcessIsRefused) {
  const FileOpenerProcess client(first_);
  ASSERT_TRUE(client.Opened());
  // Another process's open makes the hold fail, and nothing is counted.
  EXPECT_FALSE(held_.HoldFileOpen(first_));
  ExpectRefusalShown(first_);
  EXPECT_EQ(held_.Count(), 0u);
}

TEST_F(HeldFilesTest, SamePathTwiceIsRefused) {
  ASSERT_TRUE(held_.HoldFileOpen(first_));
  // Holding the same path a second time fails, but the first hold stays in place.
  EXPECT_FALSE(held_.HoldFileOpen(first_));
  ExpectRefusalShown(first_);
  EXPECT_TRUE(held_.IsHeld(first_));
}

// The run must not wait on its own hold: the file is known by what it is, not by its name.
TEST_F(HeldFilesTest, HeldFileUnderAnotherNameIsRefused) {
  const std::wstring hardLink = platform::JoinPath(game_.Root(), L"hard link.pak");
  const std::wstring symbolicLink =
      platform::JoinPath(game_.Root(), platform::WithNativeSeparators(L"data\\symbolic link.pak"));
  ASSERT_EQ(link(platform::NativePath(first_).c_str(), platform::NativePath(hardLink).c_str()), 0);
  // The symbolic link's target is relative to its own folder, data, so it resolves to first.pak
  // beside it.
  ASSERT_EQ(symlink("first.pak", platform::NativePath(symbolicLink).c_str()), 0);
  ASSERT_TRUE(held_.HoldFileOpen(first_));

  for (const std::wstring& otherName : {hardLink, symbolicLink}) {
    EXPECT_TRUE(held_.IsHeld(otherName)) << platform::NativePath(otherName);
    EXPECT_FALSE(held_.HoldFileOpen(otherName));
    // back() checks the newest box, since each refusal in the loop adds one.
    EXPECT_EQ(installer_.BoxTexts().back(), L"[Installing_FileFalid " + otherName + L"] | (Error)");
  }
  EXPECT_EQ(held_.Count(), 1u);

  // Releasing by the original name frees the file under every name, after which the hard link can
  // be held.
  held_.ReleaseHeldFile(first_);
  EXPECT_FALSE(held_.IsHeld(hardLink));
  EXPECT_TRUE(held_.HoldFileOpen(hardLink));
}

TEST_F(HeldFilesTest, ReadOnlyFileIsRefused) {
  // With mode 0444 there are no write bits, and the hold is refused.
  chmod(platform::NativePath(second_).c_str(), 0444);
  EXPECT_FALSE(held_.HoldFileOpen(second_));
  ExpectRefusalShown(second_);
}

TEST_F(HeldFilesTest, ReleasesOneOrAll) {
  ASSERT_TRUE(held_.HoldFileOpen(first_));
  ASSERT_TRUE(held_.HoldFileOpen(second_));
  EXPECT_FALSE(OtherProcessCanOpenAndLock(first_));

  held_.ReleaseHeldFile(first_);
  // Releasing a path that was never held does nothing and shows no box.
  held_.ReleaseHeldFile(L"never held");
  EXPECT_FALSE(held_.IsHeld(first_));
  EXPECT_TRUE(OtherProcessCanOpenAndLock(first_));

  held_.ReleaseAllHeldFiles();
  EXPECT_EQ(held_.Count(), 0u);
  EXPECT_TRUE(OtherProcessCanOpenAndLock(second_));
  EXPECT_TRUE(installer_.report->boxes.empty());
}

}  // namespace
