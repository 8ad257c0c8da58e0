/*
 * Tests the check steps that run before any change. Each one confirms the files an entry needs,
 * holds them in held_ for the apply step, and reports failures as message box texts read back from
 * installer_. Added and deleted entries pass even when their file is absent. A patched entry needs
 * both its delta and a game file that matches the expected source, or the rebuilt file when the
 * entry names one. A failed check holds nothing.
 */
#include "engine/check_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/entries.h"
#include "support/file_opener_process.h"
#include "support/game_layout.h"
#include "support/installer_run.h"

namespace {

using namespace engine_testing;
using testing_support::FileOpenerProcess;
using testing_support::GameLayout;
using testing_support::WriteFile;

class CheckStepsTest : public ::testing::Test {
 protected:
  GameLayout game_;
  InstallerRun installer_{game_};
  const UpdateFolders folders_ = InstallerRun::Folders(game_);
  HeldFiles held_;
};

TEST_F(CheckStepsTest, AddedAndDeletedFilesAreHeldWhenPresent) {
  WriteFile(PackageFilePath(folders_, AddedEntry(L"data\\new.pak")), "new");
  WriteFile(GameFilePath(folders_, DeletedEntry(L"old.dll")), "old");

  EXPECT_TRUE(CheckAddedEntry(held_, folders_, AddedEntry(L"data\\new.pak")));
  EXPECT_TRUE(CheckAddedEntry(held_, folders_, AddedEntry(L"missing.pak")));
  EXPECT_TRUE(CheckDeletedEntry(held_, folders_, DeletedEntry(L"old.dll")));
  EXPECT_TRUE(CheckDeletedEntry(held_, folders_, DeletedEntry(L"missing.dll")));

  EXPECT_TRUE(held_.IsHeld(PackageFilePath(folders_, AddedEntry(L"data\\new.pak"))));
  EXPECT_TRUE(held_.IsHeld(GameFilePath(folders_, DeletedEntry(L"old.dll"))));
  // Only files that exist are held; the two missing files pass but add nothing, hence a count of
  // 2.
  EXPECT_EQ(held_.Count(), 2u);
  EXPECT_TRUE(installer_.BoxTexts().empty());
}

TEST_F(CheckStepsTest, FileInUseByTheGameFailsItsCheck) {
  const PatchEntry entry = DeletedEntry(L"client.dll");
  const std::wstring gameFile = GameFilePath(folders_, entry);
  WriteFile(gameFile, "in use");
  // The game file stays open in another process while client lives, so the delete check cannot
  // take it and shows the FileFalid box with the game path.
  const FileOpenerProcess client(gameFile);

  EXPECT_FALSE(CheckDeletedEntry(held_, folders_, entry));
  EXPECT_EQ(installer_.BoxTexts(),
            std::vector<std::wstring>{L"[Installing_FileFalid " + gameFile + L"] | (Error)"});
}

TEST_F(CheckStepsTest, PatchedEntryHoldsGameFileAndDelta) {
  const PatchEntry entry = PatchedEntry(L"bin\\game.exe", L"deltas\\game.exe.delta", "expected");
  WriteFile(GameFilePath(folders_, entry), "expected");
  WriteFile(PackageFilePath(folders_, entry), "delta");

  // The game file matches the expected source, so both it and the delta are held.
  EXPECT_TRUE(CheckPatchedEntry(held_, folders_, entry));
  EXPECT_TRUE(held_.IsHeld(GameFilePath(folders_, entry)));
  EXPECT_TRUE(held_.IsHeld(PackageFilePath(folders_, entry)));
}

// A file an earlier run already rebuilt is held like any other; only an entry that says
// what the rebuilt file must be can tell it.
TEST_F(CheckStepsTest, PatchedEntryWhoseGameFileIsAlreadyRebuilt) {
  // Rebuilding names the rebuilt content, and the game file has it, so the check accepts the file
  // as already rebuilt.
  const PatchEntry entry =
      Rebuilding(PatchedEntry(L"game.exe", L"game.exe.delta", "expected"), "rebuilt!");
  WriteFile(GameFilePath(folders_, entry), "rebuilt!");
  WriteFile(PackageFilePath(folders_, entry), "delta");

  EXPECT_TRUE(CheckPatchedEntry(held_, folders_, entry));
  EXPECT_TRUE(held_.IsHeld(GameFilePath(folders_, entry)));
  EXPECT_TRUE(held_.IsHeld(PackageFilePath(folders_, entry)));
  EXPECT_TRUE(installer_.BoxTexts().empty());
}

TEST_F(CheckStepsTest, PatchedEntryWhoseGameFileIsNotTheExpectedOne) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: missing
    const char* rebuilt;  // what the entry says its delta rebuilds; nullptr: it does not say
  };
  // Each case uses its own name, so files left by earlier cases never meet it. The same-length
  // cases show that the content is compared, not only the size.
  const Case cases[] = {{"missing", nullptr, nullptr},
                        {"other length", "expected!", nullptr},
                        {"same length", "EXPECTED", nullptr},
                        {"rebuilt, but the entry does not say so", "rebuilt!", nullptr},
                        {"neither the source nor the rebuilt file", "EXPECTED", "rebuilt!"},
                        {"rebuilt file missing", nullptr, "rebuilt!"},
                        {"same length as the rebuilt file", "REBUILT!", "rebuilt!"}};
  for (const Case& c : cases) {
    const std::wstring name = platform::FromUtf8Lossy(c.name);
    PatchEntry entry = PatchedEntry(name, name + L".delta", "expected");
    if (c.rebuilt) entry = Rebuilding(entry, c.rebuilt);
    if (c.content) WriteFile(GameFilePath(folders_, entry), c.content);
    WriteFile(PackageFilePath(folders_, entry), "delta");

    EXPECT_FALSE(CheckPatchedEntry(held_, folders_, entry)) << c.name;
    // Each case adds one box, so only the last box is checked.
    EXPECT_EQ(installer_.BoxTexts().back(),
              L"[Installing_PatchErr " + GameFilePath(folders_, entry) + L"] | [Error]")
        << c.name;
  }
  // No failing case holds anything, not even its delta, which exists.
  EXPECT_EQ(held_.Count(), 0u);
}

TEST_F(CheckStepsTest, PatchedEntryWithoutItsDelta) {
  const PatchEntry entry = PatchedEntry(L"game.exe", L"game.exe.delta", "expected");
  WriteFile(GameFilePath(folders_, entry), "expected");

  // With the delta absent, the failure names the package path and uses the FileFalid text instead
  // of PatchErr.
  EXPECT_FALSE(CheckPatchedEntry(held_, folders_, entry));
  EXPECT_EQ(installer_.BoxTexts(),
            std::vector<std::wstring>{L"[Installing_FileFalid " + PackageFilePath(folders_, entry) +
                                      L"] | (Error)"});
}

// A file the run already holds cannot be read again, so it does not pass as unchanged.
TEST_F(CheckStepsTest, GameFileBothDeletedAndPatched) {
  const PatchEntry patched = PatchedEntry(L"a.dat", L"a.delta", "expected");
  WriteFile(GameFilePath(folders_, patched), "expected");
  WriteFile(PackageFilePath(folders_, patched), "delta");

  // The delete check holds a.dat first, so the patch check cannot read it to compare.
  ASSERT_TRUE(CheckDeletedEntry(held_, folders_, DeletedEntry(L"a.dat")));
  EXPECT_FALSE(CheckPatchedEntry(held_, folders_, patched));
  EXPECT_EQ(installer_.BoxTexts(),
            std::vector<std::wstring>{L"[Installing_PatchErr " + GameFilePath(folders_, patched) +
                                      L"] | [Error]"});
}

}  // namespace
