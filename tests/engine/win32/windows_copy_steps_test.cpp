// The apply phase's copies on Windows: a game file that another program keeps open without
// sharing is retried and then reported with the system's text for the sharing violation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/apply_steps.h"
#include "engine/check_steps.h"
#include "engine/system_error_text.h"
#include "platform/exclusive_file.h"
#include "platform/win32/windows_api.h"
#include "support/entries.h"
#include "support/game_layout.h"
#include "support/installer_run.h"

namespace {

using namespace engine_testing;
using testing_support::GameLayout;
using testing_support::WriteFile;

TEST(WindowsCopySteps, CopyOntoHeldGameFileIsRetriedThenReportedAsSharingViolation) {
  GameLayout game;
  InstallerRun installer(game);
  const UpdateFolders folders = InstallerRun::Folders(game);
  HeldFiles held;
  const PatchEntry entry = AddedEntry(L"bin\\game.dll");
  WriteFile(PackageFilePath(folders, entry), "new");
  WriteFile(GameFilePath(folders, entry), "old");
  // The check step must pass first, so the later failure comes from the copy itself and not from a
  // missing or mismatched file.
  ASSERT_TRUE(CheckAddedEntry(held, folders, entry));

  // The game file is opened without sharing before the apply step and stays open until the test
  // ends, so every copy attempt meets the same sharing violation.
  const platform::ExclusiveFile otherProgram(GameFilePath(folders, entry));
  ASSERT_TRUE(otherProgram.IsHeld());
  EXPECT_FALSE(ApplyAddedEntry(held, folders, entry));

  // Each retry pauses through the installer, so the recorded pauses must equal kCopyPauses before
  // the step gives up.
  EXPECT_EQ(installer.pauses, kCopyPauses);
  const std::wstring sharingText = SystemErrorText(ERROR_SHARING_VIOLATION);
  // The message must carry the system's own wording rather than the fallback, with any trailing
  // newline removed.
  EXPECT_EQ(sharingText.find(L"Unknown error"), std::wstring::npos);
  EXPECT_NE(sharingText.back(), L'\n');
  EXPECT_EQ(installer.BoxTexts(),
            std::vector<std::wstring>{L"(CopyFileFailed)" + PackageFilePath(folders, entry) +
                                      L"(To)" + GameFilePath(folders, entry) + L"(SystemReturn)" +
                                      sharingText + L" | (Error)"});
}

TEST(WindowsSystemErrorText, CodesWithoutTextFallBackToUpperCaseHexadecimal) {
  // Without system text, the code is printed after "0x" in upper-case hexadecimal; 0xFFFFFFFF
  // checks the top of the 32-bit range.
  EXPECT_EQ(SystemErrorText(0x7FFF12ABu), L"Unknown error 0x7FFF12AB");
  EXPECT_EQ(SystemErrorText(0xFFFFFFFFu), L"Unknown error 0xFFFFFFFF");
}

}  // namespace
