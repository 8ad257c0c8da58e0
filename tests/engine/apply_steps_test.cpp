/*
 * Tests the apply step for added, deleted and patched entries against a temporary game layout.
 * Most tests run the matching check step first, which holds files in held_, then apply and expect
 * held_ to be empty, so apply releases what check held. A patched entry is rebuilt with xdelta3 at
 * its staging path, and that staging file is gone once the apply ends. Some tests swap xdelta3 for
 * a shell script that only counts its runs. Failures are read back from installer_, as the pauses
 * recorded between retries and the texts of the message boxes shown.
 */
#include "engine/apply_steps.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/check_steps.h"
#include "platform/system.h"
#include "support/entries.h"
#include "support/game_layout.h"
#include "support/installer_run.h"
#include "support/package_tools.h"
#include "support/shell_command.h"

namespace {

using namespace engine_testing;
using testing_support::EncodeDelta;
using testing_support::Exists;
using testing_support::GameLayout;
using testing_support::ReadFile;
using testing_support::ShellWord;
using testing_support::WriteFile;

// Nine pauses that grow by 1000 each, recorded between the ten delta runs made before a patch is
// given up.
const std::vector<std::uint32_t> kDeltaPauses = {1000, 2000, 3000, 4000, 5000,
                                                 6000, 7000, 8000, 9000};

class ApplyStepsTest : public ::testing::Test {
 protected:
  // A patched entry for a game file, its delta built with the real xdelta3.
  PatchEntry PreparePatch(const std::wstring& srcFile, const std::string& before,
                          const std::string& after) {
    // The entry records before as its expected source. The delta is encoded from the game file to
    // a .target file beside the package path and is written to the package path itself.
    const PatchEntry entry = PatchedEntry(srcFile, L"deltas\\" + srcFile + L".delta", before);
    WriteFile(GameFilePath(folders_, entry), before);
    WriteFile(PackageFilePath(folders_, entry) + L".target", after);
    WriteFile(PackageFilePath(folders_, entry), "");
    EncodeDelta(GameFilePath(folders_, entry), PackageFilePath(folders_, entry) + L".target",
                PackageFilePath(folders_, entry));
    return entry;
  }

  // Failure texts end with the current folder, read when this is called.
  std::wstring WorkingFolderText() const {
    return L"(WorkingDir)" + platform::System().CurrentFolder();
  }

  GameLayout game_;
  InstallerRun installer_{game_};
  const UpdateFolders folders_ = InstallerRun::Folders(game_);
  // Holds files from the check step to the apply step; tests read Count and IsHeld to see what is
  // still held.
  HeldFiles held_;
};

TEST_F(ApplyStepsTest, AddedFileIsCopiedIntoNewFolders) {
  // The name has a non-ASCII character and a space, and its folders do not exist yet. Apply must
  // create them without pausing for a retry.
  const PatchEntry entry = AddedEntry(L"data\\maps\\新 map.pak");
  WriteFile(PackageFilePath(folders_, entry), "map");
  ASSERT_TRUE(CheckAddedEntry(held_, folders_, entry));

  EXPECT_TRUE(ApplyAddedEntry(held_, folders_, entry));
  EXPECT_EQ(ReadFile(GameFilePath(folders_, entry)), "map");
  EXPECT_EQ(held_.Count(), 0u);
  EXPECT_TRUE(installer_.pauses.empty());
}

// A folder in the way, or a game file without write bits, which a Windows copy refuses as
// access denied (here even for root): 11 attempts, then the system's text for the error.
TEST_F(ApplyStepsTest, CopyThatKeepsFailingIsRetriedThenReported) {
  // In each case, block puts something at the game file's path that makes the copy fail in a
  // different way.
  struct Case {
    std::wstring srcFile;
    std::function<void(const std::wstring& gameFile)> block;
    std::wstring systemText;
  };
  const Case cases[] = {
      {L"data",
       [](const std::wstring& gameFile) {
         WriteFile(gameFile + L"/inside", "a folder in the way");
       },
       L"Is a directory"},
      {L"readme.txt",
       [](const std::wstring& gameFile) {
         WriteFile(gameFile, "read-only");
         // 0444 leaves only the read bits, which the copy reports as permission denied.
         chmod(platform::NativePath(gameFile).c_str(), 0444);
       },
       L"Permission denied"},
  };
  for (const Case& c : cases) {
    const PatchEntry entry = AddedEntry(c.srcFile);
    WriteFile(PackageFilePath(folders_, entry), "file");
    c.block(GameFilePath(folders_, entry));
    // Pauses and boxes are compared per case: the pauses are cleared, and only the boxes shown
    // after this point are counted.
    installer_.pauses.clear();
    const auto shown = static_cast<std::ptrdiff_t>(installer_.BoxTexts().size());

    EXPECT_FALSE(ApplyAddedEntry(held_, folders_, entry));
    EXPECT_EQ(installer_.pauses, kCopyPauses);
    const auto boxes = installer_.BoxTexts();
    EXPECT_EQ(std::vector<std::wstring>(boxes.begin() + shown, boxes.end()),
              std::vector<std::wstring>{L"(CopyFileFailed)" + PackageFilePath(folders_, entry) +
                                        L"(To)" + GameFilePath(folders_, entry) +
                                        L"(SystemReturn)" + c.systemText + L" | (Error)"});
  }
  // The read-only file keeps its content through all the retries.
  EXPECT_EQ(ReadFile(GameFilePath(folders_, AddedEntry(L"readme.txt"))), "read-only");
}

TEST_F(ApplyStepsTest, DeletedFileIsRemovedAndAMissingOneIsNoError) {
  const PatchEntry entry = DeletedEntry(L"old\\file.dll");
  WriteFile(GameFilePath(folders_, entry), "old");
  ASSERT_TRUE(CheckDeletedEntry(held_, folders_, entry));

  EXPECT_TRUE(ApplyDeletedEntry(held_, folders_, entry));
  EXPECT_FALSE(Exists(GameFilePath(folders_, entry)));
  // Deleting a file that was never there still succeeds and shows no box.
  EXPECT_TRUE(ApplyDeletedEntry(held_, folders_, DeletedEntry(L"never there")));
  EXPECT_EQ(held_.Count(), 0u);
  EXPECT_TRUE(installer_.BoxTexts().empty());
}

TEST_F(ApplyStepsTest, PatchedFileIsRebuiltThroughTheStagingFolder) {
  // The 20000 shared bytes give the delta something to copy. The staging folder bin is created for
  // the rebuild and remains after the staging file is gone.
  const std::string common(20000, 'a');
  const PatchEntry entry = PreparePatch(L"bin\\game 游戏.exe", common + "old", common + "new!");
  ASSERT_TRUE(CheckPatchedEntry(held_, folders_, entry));

  EXPECT_TRUE(ApplyPatchedEntry(held_, folders_, entry));
  EXPECT_EQ(ReadFile(GameFilePath(folders_, entry)), common + "new!");
  EXPECT_FALSE(Exists(StagingFilePath(folders_, entry)));
  EXPECT_TRUE(Exists(folders_.staging + L"/bin"));
  EXPECT_EQ(held_.Count(), 0u);
  EXPECT_TRUE(installer_.pauses.empty());
  EXPECT_TRUE(installer_.BoxTexts().empty());
}

TEST_F(ApplyStepsTest, GameFileChangedBetweenCheckAndApply) {
  const PatchEntry entry = PreparePatch(L"game.exe", "original", "patched");
  ASSERT_TRUE(CheckPatchedEntry(held_, folders_, entry));
  // Another program replaces the file while it is held.
  WriteFile(game_.Root() + L"/replacement", "replaced");
  // rename puts new content at the held game path. Apply must see that the file no longer matches,
  // keep the replacement and clear its staging file.
  std::rename(platform::NativePath(game_.Root() + L"/replacement").c_str(),
              platform::NativePath(GameFilePath(folders_, entry)).c_str());

  EXPECT_FALSE(ApplyPatchedEntry(held_, folders_, entry));
  EXPECT_EQ(ReadFile(GameFilePath(folders_, entry)), "replaced");
  EXPECT_FALSE(Exists(StagingFilePath(folders_, entry)));
  EXPECT_EQ(installer_.BoxTexts(),
            std::vector<std::wstring>{L"[Installing_PatchErr " + GameFilePath(folders_, entry) +
                                      L"] | [Error]"});
}

TEST_F(ApplyStepsTest, DeltaToolThatNeverProducesOutput) {
  const PatchEntry entry = PreparePatch(L"game.exe", "original", "patched");
  const std::wstring runs = game_.Root() + L"/runs";
  // The fake xdelta3 only appends "run" to runs and writes no output. Each of the ten runs
  // therefore fails, with the nine pauses between them.
  WriteProgram(platform::JoinPath(ProgramFolder(), L"xdelta3"), "echo run >> " + ShellWord(runs));

  EXPECT_FALSE(ApplyPatchedEntry(held_, folders_, entry));
  std::string tenRuns;
  for (int run = 0; run < 10; ++run) tenRuns += "run\n";
  EXPECT_EQ(ReadFile(runs), tenRuns);
  EXPECT_EQ(installer_.pauses, kDeltaPauses);
  EXPECT_EQ(ReadFile(GameFilePath(folders_, entry)), "original");
  EXPECT_EQ(installer_.BoxTexts(),
            std::vector<std::wstring>{L"(ToSource)" + GameFilePath(folders_, entry) +
                                      L"(ApplyPatch)" + PackageFilePath(folders_, entry) +
                                      L"(ErrorOfPatchTarget)" + StagingFilePath(folders_, entry) +
                                      L"(CannotGenerate)" + WorkingFolderText() + L" | (Error)"});
}

// An earlier run replaced the game file and was stopped before it was counted.
TEST_F(ApplyStepsTest, FileAnEarlierRunRebuiltIsNotRebuiltAgain) {
  // Rebuilding names the content the delta must produce. The game file already has it, so apply
  // succeeds without running the delta tool, which is why runs never exists.
  const PatchEntry entry = Rebuilding(PreparePatch(L"game.exe", "original", "patched"), "patched");
  WriteFile(GameFilePath(folders_, entry), "patched");
  const std::wstring runs = game_.Root() + L"/runs";
  WriteProgram(platform::JoinPath(ProgramFolder(), L"xdelta3"), "echo run >> " + ShellWord(runs));
  ASSERT_TRUE(CheckPatchedEntry(held_, folders_, entry));

  EXPECT_TRUE(ApplyPatchedEntry(held_, folders_, entry));
  EXPECT_EQ(ReadFile(GameFilePath(folders_, entry)), "patched");
  EXPECT_FALSE(Exists(runs)) << "the delta tool ran";
  EXPECT_EQ(held_.Count(), 0u);
  EXPECT_TRUE(installer_.BoxTexts().empty());
}

// A valid delta that rebuilds other bytes than the entry says never replaces the game
// file; an entry that does not say what it rebuilds takes them as they come.
TEST_F(ApplyStepsTest, RebuiltFileThatIsNotTheOneTheEntryNames) {
  const std::string common(20000, 'a');
  const PatchEntry entry =
      Rebuilding(PreparePatch(L"game.exe", common + "old", common + "new?"), common + "new!");

  // The delta produces "new?" while the entry says "new!". Every attempt is rejected along the
  // same ten-run path, and the game file keeps its source content.
  EXPECT_FALSE(ApplyPatchedEntry(held_, folders_, entry));
  EXPECT_EQ(installer_.pauses, kDeltaPauses);
  EXPECT_EQ(ReadFile(GameFilePath(folders_, entry)), common + "old");
  EXPECT_FALSE(Exists(StagingFilePath(folders_, entry)));
  EXPECT_EQ(installer_.BoxTexts(),
            std::vector<std::wstring>{L"(ToSource)" + GameFilePath(folders_, entry) +
                                      L"(ApplyPatch)" + PackageFilePath(folders_, entry) +
                                      L"(ErrorOfPatchTarget)" + StagingFilePath(folders_, entry) +
                                      L"(CannotGenerate)" + WorkingFolderText() + L" | (Error)"});

  PatchEntry unverified = entry;
  // With HasDest cleared, the rebuilt bytes are not compared, so they replace the game file.
  unverified.HasDest = false;
  EXPECT_TRUE(ApplyPatchedEntry(held_, folders_, unverified));
  EXPECT_EQ(ReadFile(GameFilePath(folders_, entry)), common + "new?");
}

TEST_F(ApplyStepsTest, DeltaMissingAtApplyTime) {
  const PatchEntry entry = PatchedEntry(L"game.exe", L"game.exe.delta", "original");
  WriteFile(GameFilePath(folders_, entry), "original");

  // No check step ran here, so nothing is held. The missing delta is reported with its package
  // path and the working folder.
  EXPECT_FALSE(ApplyPatchedEntry(held_, folders_, entry));
  EXPECT_EQ(installer_.BoxTexts(),
            std::vector<std::wstring>{L"(PatchFiles)" + PackageFilePath(folders_, entry) +
                                      L"(NoExist)" + WorkingFolderText() + L" | (Error)"});
}

}  // namespace
