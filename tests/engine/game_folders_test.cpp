/*
 * Tests how the program's folder, the free space and the game's root folder are found.
 * FakeExecutable stands in for the platform's system services through ScopedSystemServices, so
 * ProgramFolder and FreeSpaceMiB see a chosen executable path and free-byte count; the other tests
 * use the real executable or real folders inside a TempFolder. LocateGameRoot sets process-wide
 * state that GameRootFolder, ProfileFolder and InstallerFolder read back, so each expectation
 * follows the call it checks.
 */
#include "engine/game_folders.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <fstream>

#include "platform/path.h"
#include "platform/system.h"
#include "support/temp_folder.h"

namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

// Overrides only the executable path and the free-space query; each test sets the fields, and an
// empty optional means the free space is unknown.
class FakeExecutable : public platform::SystemServices {
 public:
  std::wstring path;
  std::optional<std::uint64_t> freeBytes;
  std::wstring ExecutablePath() override { return path; }
  std::optional<std::uint64_t> FreeBytesAvailable(const std::wstring&) override {
    return freeBytes;
  }
};

TEST(ProgramFolder, IsTheExecutablesFolderWithoutSeparator) {
  FakeExecutable system;
  const platform::ScopedSystemServices scoped(system);
  system.path = L"/games/X/updates/quarnel";
  EXPECT_EQ(ProgramFolder(), L"/games/X/updates");
  // A path with no separator comes back whole rather than as an empty folder.
  system.path = L"quarnel";
  EXPECT_EQ(ProgramFolder(), L"quarnel");
}

TEST(ProgramFolder, RealExecutableFolderExists) {
  const std::wstring folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), L'/');
  EXPECT_TRUE(testing_support::Exists(folder));
}

TEST(FreeSpaceMiB, RoundsDownToWholeMiB) {
  FakeExecutable system;
  const platform::ScopedSystemServices scoped(system);
  system.path = L"/games/X/updates/quarnel";
  const struct {
    std::optional<std::uint64_t> bytes;
    std::uint32_t expected;
  } cases[] = {
      {1073741823u, 1023},
      {1073741824u, 1024},
      {std::uint64_t{1} << 52, 0},  // 2^32 MiB: truncated to 32 bits
      {std::nullopt, 0xFFFFFFFFu},  // unknown never refuses an install
  };
  for (const auto& c : cases) {
    system.freeBytes = c.bytes;
    EXPECT_EQ(FreeSpaceMiB(), c.expected);
  }
}

class LocateGameRootTest : public ::testing::Test {
 protected:
  // A game root holds both Launcher.exe and qvtr.exe; the refusal cases show that a root missing
  // qvtr.exe, or with Launcher.exe as a folder, does not count.
  void MakeGame(const std::wstring& root) {
    WriteFile(folder / (root + L"/Launcher.exe"), "");
    WriteFile(folder / (root + L"/qvtr.exe"), "");
  }
  TempFolder folder;
};

TEST_F(LocateGameRootTest, NearestUpdatesFolderDecides) {
  MakeGame(L"G");
  MakeGame(L"A/updates/B");
  // Starts deeper inside G/updates still climb to G.
  WriteFile(folder / L"G/updates/a/b/keep", "");
  // A/updates/B is a game inside another game's updates folder; starting in B's updates finds B,
  // not A, so the nearest updates folder going up decides.
  WriteFile(folder / L"A/updates/B/updates/keep", "");
  const struct {
    const wchar_t* start;
    const wchar_t* root;
  } cases[] = {
      {L"G/updates", L"G"},
      {L"G/updates/a/b", L"G"},
      {L"A/updates/B/updates", L"A/updates/B"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(LocateGameRoot(L"updates", folder / c.start)) << c.start;
    EXPECT_EQ(GameRootFolder(), folder / c.root);
    // ProfileFolder and InstallerFolder are derived from the root found by the most recent
    // LocateGameRoot call.
    EXPECT_EQ(ProfileFolder(), folder / c.root + L"/profile");
    EXPECT_EQ(InstallerFolder(), folder / c.root + L"/updates/installer");
  }
}

TEST_F(LocateGameRootTest, RefusesWrongLocations) {
  MakeGame(L"caps");
  MakeGame(L"prefix");
  // deep/updates is a game root, but the start deep/updates/x/updates reaches the inner updates
  // folder first, its parent x holds no game, and the outer root is not tried.
  MakeGame(L"deep/updates");  // a game root farther up is never tried
  WriteFile(folder / L"folder/Launcher.exe/inside", "");
  WriteFile(folder / L"folder/qvtr.exe", "");
  WriteFile(folder / L"noqvtr/Launcher.exe", "");
  // Cases: updates spelled with a capital, a name that only begins with updates, Launcher.exe that
  // is a folder, a missing qvtr.exe, the nested case above, and a start with no updates folder at
  // all.
  const wchar_t* starts[] = {
      L"caps/Updates",   L"prefix/updates2",        L"folder/updates",
      L"noqvtr/updates", L"deep/updates/x/updates", L"nowhere",
  };
  for (const wchar_t* start : starts) {
    EXPECT_FALSE(LocateGameRoot(L"updates", folder / start)) << start;
    // After each refusal the root reads as empty.
    EXPECT_EQ(GameRootFolder(), L"");
  }
}

TEST_F(LocateGameRootTest, NonAsciiFolders) {
  MakeGame(L"游戏 目录");
  EXPECT_TRUE(LocateGameRoot(L"updates", folder / L"游戏 目录/updates/工具"));
  EXPECT_EQ(GameRootFolder(), folder / L"游戏 目录");
}

// Folder names come from the file system as bytes: a '\' is part of a name, and names
// that are not UTF-8 still lead to the game root and back to the same folder.
TEST_F(LocateGameRootTest, FoldersNamedWithBackslashesOrBytesThatAreNotUtf8) {
  // Names made of raw bytes are built as std::string and converted with WidePath; comparing the
  // results through NativePath checks that the round trip gives back the same bytes.
  for (const std::string name : {"a\\b", "\xff\xfe", "\xe6\xb8 cut"}) {
    const std::string root = platform::NativePath(folder.Path()) + "/" + name + "/game";
    ASSERT_TRUE(boost::filesystem::create_directories(root + "/updates/tool"));
    std::ofstream(root + "/Launcher.exe") << "";
    std::ofstream(root + "/qvtr.exe") << "";
    EXPECT_TRUE(LocateGameRoot(L"updates", platform::WidePath(root + "/updates/tool"))) << name;
    EXPECT_EQ(platform::NativePath(GameRootFolder()), root);
    EXPECT_EQ(platform::NativePath(ProfileFolder()), root + "/profile");
  }
}

TEST(FindFileInFolder, MatchesFilesExactlyAndSkipsFolders) {
  TempFolder folder;
  WriteFile(folder / L"Launcher.exe", "");
  WriteFile(folder / L"sub/qvtr.exe", "");
  EXPECT_EQ(FindFileInFolder(L"Launcher.exe", folder.Path()), folder / L"Launcher.exe");
  // Matching is case-sensitive, a folder with the requested name is not a match, and a missing
  // folder or a file passed as the folder gives no result.
  EXPECT_FALSE(FindFileInFolder(L"launcher.exe", folder.Path()));
  EXPECT_FALSE(FindFileInFolder(L"sub", folder.Path()));
  EXPECT_FALSE(FindFileInFolder(L"Launcher.exe", folder / L"missing"));
  EXPECT_FALSE(FindFileInFolder(L"x", folder / L"Launcher.exe"));
}

}  // namespace
