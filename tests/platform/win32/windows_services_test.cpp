// Windows behaviour of the system services, under Wine: share modes between processes,
// the read-only attribute, folder holds with backup semantics, replacing copies refused
// with the system's codes, and programs started in their working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/exclusive_file.h"
#include "platform/file_lock.h"
#include "platform/input_file.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "platform/win32/windows_api.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// The child half of the tests that need a second process: this program again, running one
// disabled test with the path in the environment.
constexpr wchar_t kChildPathVariable[] = L"QUARNEL_CHILD_PATH";

std::wstring ChildPath() {
  wchar_t value[32768];
  const DWORD length = GetEnvironmentVariableW(kChildPathVariable, value, 32768);
  return length == 0 || length >= 32768 ? std::wstring() : std::wstring(value, length);
}

// Runs the disabled test of that name in a second process of this program; its exit code.
int RunChild(const std::wstring& test, const std::wstring& path,
             const std::wstring& workingFolder = platform::System().CurrentFolder()) {
  SetEnvironmentVariableW(kChildPathVariable, path.c_str());
  const auto exitCode = platform::System().RunProgram(
      platform::System().ExecutablePath(),
      {L"--gtest_also_run_disabled_tests", L"--gtest_filter=WindowsChild.DISABLED_" + test},
      workingFolder);
  SetEnvironmentVariableW(kChildPathVariable, nullptr);
  return exitCode.value_or(-1);
}

// Child: whether neither a hold nor a shared read of the file is granted to it.
TEST(WindowsChild, DISABLED_IsRefused) {
  const std::wstring path = ChildPath();
  EXPECT_FALSE(platform::ExclusiveFile(path).IsHeld());
  EXPECT_FALSE(platform::InputFile::Open(path).has_value());
  EXPECT_FALSE(platform::FileLock(path).IsLocked());
}

// Child: writes the folder it runs in to the path and ends with code 7.
TEST(WindowsChild, DISABLED_ReportsWorkingFolder) {
  WriteFile(ChildPath(), platform::ToUtf8(platform::System().CurrentFolder()));
  std::exit(7);
}

class WindowsServicesTest : public ::testing::Test {
 protected:
  std::wstring File(const std::wstring& name, const std::string& content = "content") {
    WriteFile(folder_ / name, content);
    return folder_ / name;
  }

  TempFolder folder_;
};

TEST_F(WindowsServicesTest, HeldFileAndFolderRefuseAnotherProcess) {
  const std::wstring paths[] = {File(L"held.pak"), folder_ / L"held folder"};
  platform::System().CreateFolder(paths[1]);
  for (const std::wstring& path : paths) {
    platform::ExclusiveFile held(path);
    ASSERT_TRUE(held.IsHeld());
    const platform::FileLock lock(path);
    ASSERT_TRUE(lock.IsLocked());
    EXPECT_EQ(RunChild(L"IsRefused", path), 0);
    EXPECT_FALSE(platform::ExclusiveFile(path).IsHeld()) << "a second hold in the same process";

    held.Release();
    EXPECT_TRUE(platform::ExclusiveFile(path).IsHeld());
  }
}

TEST_F(WindowsServicesTest, ReadOnlyFileIsNotHeldAndNotReplaced) {
  const std::wstring path = File(L"read-only.dll", "old");
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));

  EXPECT_FALSE(platform::ExclusiveFile(path).IsHeld());
  EXPECT_FALSE(platform::System().CopyFile(File(L"new.dll", "new"), path));
  EXPECT_EQ(platform::LastErrorCode(), static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadFile(path), "old");
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsServicesTest, CopyOntoHeldFileFailsWithSharingViolationAndLeavesNothingBeside) {
  const std::wstring target = File(L"target.dat", "old");
  const std::wstring source = File(L"source.dat", "new");
  {
    const platform::ExclusiveFile held(target);
    ASSERT_TRUE(held.IsHeld());
    EXPECT_FALSE(platform::System().CopyFile(source, target));
    EXPECT_EQ(platform::LastErrorCode(), static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(platform::System().MoveFile(source, target));
    EXPECT_EQ(platform::LastErrorCode(), static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
  }
  EXPECT_EQ(ReadFile(target), "old");

  EXPECT_TRUE(platform::System().CopyFile(source, target));
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_TRUE(platform::System().MoveFile(source, folder_ / L"moved.dat"));
  EXPECT_EQ(ReadFile(folder_ / L"moved.dat"), "new");
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder_ / L".quarnel-*").c_str(), &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "a temporary copy was left beside the destination";
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

TEST_F(WindowsServicesTest, TreeDeleteAndFolderCreation) {
  const std::wstring tree = folder_ / L"tree";
  ASSERT_TRUE(platform::System().CreateFolder(tree));
  EXPECT_FALSE(platform::System().CreateFolder(tree));
  File(L"tree\\a\\b\\file.txt");

  EXPECT_TRUE(platform::System().DeleteTree(tree));
  EXPECT_FALSE(testing_support::Exists(tree));
}

TEST_F(WindowsServicesTest, ProgramRunsInItsWorkingFolderAndItsExitCodeIsRead) {
  const std::wstring working = folder_ / L"working folder";
  ASSERT_TRUE(platform::System().CreateFolder(working));

  EXPECT_EQ(RunChild(L"ReportsWorkingFolder", working + L"\\report.txt", working), 7);
  EXPECT_EQ(ReadFile(working + L"\\report.txt"), platform::ToUtf8(working));
  EXPECT_FALSE(platform::System().RunProgram(folder_ / L"missing.exe", {}, working).has_value());
}

TEST(WindowsSystemText, KnownCodesHaveTextsAndUnknownOnesNone) {
  EXPECT_FALSE(platform::SystemErrorDescription(ERROR_SHARING_VIOLATION).empty());
  EXPECT_TRUE(platform::SystemErrorDescription(0x7FFF12ABu).empty());
}

}  // namespace
