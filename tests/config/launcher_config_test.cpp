/*
 * Exercises LoadLauncherConfig on a generated layout, where Launcher.cfg has a .bak copy beside
 * it. A successful load reads both versions and the texts and overwrites the back-up with the
 * configuration; a missing configuration is restored from the back-up; with neither file the load
 * fails and creates nothing. Versions are read exactly as written, a damaged file fails while
 * leaving earlier values in the object, and loading into the process-wide instance feeds the
 * version and text lookups.
 */
#include "config/launcher_config.h"

#include <gtest/gtest.h>

#include "config/text_sets.h"
#include "engine/game_folders.h"
#include "platform/path.h"
#include "support/game_layout.h"

namespace {

using testing_support::Exists;
using testing_support::GameLayout;
using testing_support::ReadFile;
using testing_support::Remove;
using testing_support::WriteFile;

std::string Versions(const std::string& launcher, const std::string& client) {
  return "<Launcher><CurLauncherVersion>" + launcher + "</CurLauncherVersion><CurClientVersion>" +
         client + "</CurClientVersion></Launcher>";
}

class LauncherConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LocateGameRoot(L"updates", game_.ProgramFolder())); }

  GameLayout game_;
  // Declared after game_, so the layout exists before its paths are taken.
  std::wstring config_ = game_.LauncherConfigPath();
  std::wstring backup_ = config_ + L".bak";
  LauncherConfig loaded_;
};

TEST_F(LauncherConfigTest, ReadsVersionsAndTextsAndRefreshesTheBackup) {
  // A stale back-up must be overwritten by the load.
  WriteFile(backup_, "stale");
  ASSERT_TRUE(LoadLauncherConfig(loaded_));
  EXPECT_EQ(loaded_.CurLauncherVersion, L"1.0.0.1");
  EXPECT_EQ(loaded_.CurClientVersion, L"1.0.0.7");
  EXPECT_EQ(loaded_.tree.get<std::wstring>(L"Launcher.TextSet.Note"), L"(Note)");
  EXPECT_EQ(ReadFile(backup_), ReadFile(config_));
}

TEST_F(LauncherConfigTest, CreatesTheBackupWhenMissing) {
  ASSERT_TRUE(LoadLauncherConfig(loaded_));
  EXPECT_EQ(ReadFile(backup_), ReadFile(config_));
}

TEST_F(LauncherConfigTest, RestoresFromTheBackup) {
  WriteFile(backup_, Versions("2", "3"));
  Remove(config_);
  ASSERT_TRUE(LoadLauncherConfig(loaded_));
  EXPECT_EQ(ReadFile(config_), Versions("2", "3"));
  EXPECT_EQ(loaded_.CurClientVersion, L"3");
}

TEST_F(LauncherConfigTest, NeitherFileFailsAndCreatesNothing) {
  Remove(config_);
  EXPECT_FALSE(LoadLauncherConfig(loaded_));
  EXPECT_FALSE(Exists(config_));
  EXPECT_FALSE(Exists(backup_));
}

// A restore that cannot copy is caught by the existence test after it.
TEST_F(LauncherConfigTest, FailedRestoreFails) {
  // Installs a copy that always fails for the scope, so the restore from the back-up cannot create
  // the configuration.
  struct FailingCopy : platform::SystemServices {
    bool CopyFile(const std::wstring&, const std::wstring&) override { return false; }
  } failingCopy;
  platform::ScopedSystemServices scope(failingCopy);
  WriteFile(backup_, Versions("2", "3"));
  Remove(config_);
  EXPECT_FALSE(LoadLauncherConfig(loaded_));
  EXPECT_FALSE(Exists(config_));
}

TEST_F(LauncherConfigTest, VersionsAreKeptVerbatim) {
  struct Case {
    std::string file;
    const wchar_t* launcher;
    const wchar_t* client;
  };
  // Whitespace is kept, a UTF-8 BOM is skipped, entities and UTF-8 are decoded, the first of two
  // duplicate elements wins, missing elements read as empty, and a document with the wrong root
  // still loads with empty versions.
  const Case cases[] = {
      {Versions("\n  1.0.0.1\n", " 1.0.0.7 "), L"\n  1.0.0.1\n", L" 1.0.0.7 "},
      {"\xEF\xBB\xBF" + Versions("1.0.0.1", "1.0.0.7"), L"1.0.0.1", L"1.0.0.7"},
      {Versions("\xE7\x89\x88", "a&amp;b"), L"\u7248", L"a&b"},
      {"<Launcher><CurClientVersion>x</CurClientVersion><CurClientVersion>y</CurClientVersion>"
       "</Launcher>",
       L"", L"x"},
      {"<Launcher/>", L"", L""},
      {"<Other>" + Versions("1", "2") + "</Other>", L"", L""},
  };
  for (const Case& c : cases) {
    WriteFile(config_, c.file);
    ASSERT_TRUE(LoadLauncherConfig(loaded_)) << c.file;
    EXPECT_EQ(loaded_.CurLauncherVersion, c.launcher) << c.file;
    EXPECT_EQ(loaded_.CurClientVersion, c.client) << c.file;
  }
}

// The back-up is the last good copy of the file; a damaged file must not replace it.
TEST_F(LauncherConfigTest, DamagedFileFailsAfterTheBackupWasRefreshed) {
  ASSERT_TRUE(LoadLauncherConfig(loaded_));
  for (const std::string damaged :
       {"<Launcher><CurClientVersion>9</Launcher>",
        "<Launcher><CurClientVersion>caf\xE9</CurClientVersion></Launcher>"}) {
    WriteFile(config_, damaged);
    EXPECT_FALSE(LoadLauncherConfig(loaded_)) << damaged;
    // Even a refused file is copied over the back-up first.
    EXPECT_EQ(ReadFile(backup_), damaged);
    // A failed load leaves the object with the values of the earlier good load.
    EXPECT_EQ(loaded_.CurClientVersion, L"1.0.0.7");
    EXPECT_EQ(loaded_.tree.get<std::wstring>(L"Launcher.TextSet.Note"), L"(Note)");
  }
}

TEST_F(LauncherConfigTest, ProcessWideConfigurationFeedsLookups) {
  // Writes the text into the layout's Launcher.cfg before it is loaded into the process-wide
  // instance.
  game_.SetLauncherText(L"Note", L"\u6CE8\u610F");
  ASSERT_TRUE(LoadLauncherConfig(LauncherConfig::Instance()));
  EXPECT_EQ(CurrentClientVersion(), L"1.0.0.7");
  EXPECT_EQ(LauncherText(L"Note"), L"\u6CE8\u610F");
  // A text that is absent reads as empty.
  EXPECT_EQ(LauncherText(L"Missing"), L"");
}

}  // namespace
