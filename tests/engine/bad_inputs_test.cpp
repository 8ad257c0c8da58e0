// Damaged, oddly encoded, enormous and hostile package indexes: the reader gives the
// outcome it owes, and a run never crashes nor writes outside the game folder.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <map>
#include <string>

#include "engine/patch_index.h"
#include "engine/updater.h"
#include "platform/path.h"
#include "platform/text_encoding.h"
#include "support/game_layout.h"
#include "support/installer_run.h"
#include "support/package_tools.h"
#include "support/temp_folder.h"
#include "support/utf16_bytes.h"

namespace {

namespace fs = boost::filesystem;
using namespace engine_testing;
using testing_support::ArchiveFolder;
using testing_support::GameLayout;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::Utf16Bytes;
using testing_support::WriteFile;

// Builds a minimal package index with an empty DeletedFiles list; added and patched entries go in
// as raw XML.
std::string Index(const std::string& added, const std::string& patched = "") {
  return "<Root><Patches><AddedFiles>" + added + "</AddedFiles><DeletedFiles/><PatchFiles>" +
         patched + "</PatchFiles></Patches></Root>";
}

// srcFile goes in as it is, so callers can pass entities, bytes that are not UTF-8, or a NUL.
std::string Added(const std::string& srcFile) { return "<Patch SrcFile=\"" + srcFile + "\"/>"; }

// Builds depth unrelated elements, opened and then closed; for example, Nested(2) gives
// <a><a></a></a>.
std::string Nested(std::size_t depth) {
  std::string xml;
  for (std::size_t i = 0; i < depth; ++i) xml += "<a>";
  for (std::size_t i = 0; i < depth; ++i) xml += "</a>";
  return xml;
}

// Holds entities, quotes, a percent sign, a %1% pattern, a backslash separator and non-ASCII text;
// kOddPathRead is the same name after the reader decodes the entities.
const std::string kOddPath =
    "&quot;q&quot; 100% 'x' a&amp;b \xE7\x89\x88\xE6\x9C\xAC\\sub dir\\%1%.txt";
const std::wstring kOddPathRead = L"\"q\" 100% 'x' a&b \u7248\u672C\\sub dir\\%1%.txt";

TEST(BadPatchIndexTest, ReaderGivesItsOutcome) {
  struct Case {
    const char* what;
    std::string bytes;
    bool reads;
    std::wstring firstAdded;  // "" when none
    std::uint32_t srcSize = 0;
  };
  const std::string huge(4 << 20, 'x');
  // The patched-entry prefix is left open so that each case writes its own SrcSize text and
  // closing quote.
  const std::string sized = "<Patch PatchFile=\"d\" SrcFile=\"p\" SrcSize=\"";
  // A name that is not valid UTF-8 reads with one U+FFFD per bad byte, and a NUL makes the whole
  // read fail. SrcSize follows ParseUnsignedDecimal, so " +12" gives 12 and "-1" gives 4294967295.
  const Case cases[] = {
      {"malformed", "<Root><Patches><AddedFiles></Patches></Root>", false, L""},
      {"truncated", Index(Added("a")).substr(0, 40), false, L""},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + Index(Added("a")), true, L"a"},
      {"UTF-16 big-endian with BOM", Utf16Bytes(Index(Added("\xE7\x89\x88")), false, true), true,
       L"\u7248"},
      {"UTF-16 without BOM", Utf16Bytes(Index(Added("a")), true, false), true, L"a"},
      {"invalid UTF-8 name", Index(Added("\xFF\xC0\xAF")), true, L"\uFFFD\uFFFD\uFFFD"},
      {"4 MiB name", Index(Added(huge)), true, platform::FromUtf8Lossy(huge)},
      {"deeply nested", Index(Nested(100000) + Added("a")), true, L"a"},
      {"odd characters", Index(Added(kOddPath)), true, kOddPathRead},
      {"signed size", Index("", sized + " +12\"/>"), true, L"", 12},
      {"negative size", Index("", sized + "-1\"/>"), true, L"", 4294967295u},
      {"overflowing size", Index("", sized + std::string(300, '9') + "\"/>"), true, L"",
       4294967295u},
      {"NUL inside a name", Index(Added(std::string("a\0b", 3))), false, L""},
  };
  TempFolder folder;
  const std::wstring path = folder / L"index.xml";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case reuses the same path with a fresh index, and only cases that read are checked
    // further.
    WriteFile(path, c.bytes);
    PatchIndex index;
    EXPECT_EQ(ParsePatchIndex(index, path), c.reads);
    if (!c.reads) continue;
    // An empty list compares as an empty name or a zero size, which matches the defaults of the
    // cases.
    EXPECT_TRUE((index.AddedFiles.empty() ? L"" : index.AddedFiles[0].SrcFile) == c.firstAdded);
    EXPECT_EQ(index.PatchFiles.empty() ? 0u : index.PatchFiles[0].SrcSize, c.srcSize);
  }
}

// Every file and folder under the folder that holds the game folder, the game folder
// aside: what a run must never touch.
std::map<std::string, std::string> AroundTheGame(const GameLayout& game) {
  // Walks the parent of the game root and skips recursion into the root itself. Folders map to "/"
  // and files to their content, so the maps before and after a run are equal only if nothing
  // outside the game folder changed.
  const fs::path root(platform::NativePath(game.Root()));
  std::map<std::string, std::string> files;
  for (fs::recursive_directory_iterator entry(root.parent_path()), end; entry != end; ++entry) {
    if (entry->path() == root) {
      entry.disable_recursion_pending();
    } else {
      files[entry->path().string()] = fs::is_regular_file(entry->status())
                                          ? ReadFile(platform::WidePath(entry->path().string()))
                                          : "/";
    }
  }
  return files;
}

class BadPackageRunTest : public ::testing::Test {
 protected:
  // A package whose top folder holds the files (relative, '/'-separated) and the index.
  void WritePackage(const std::vector<std::wstring>& files, const std::string& index) {
    // The top folder and the index take the package's base name. The archive built from that
    // folder becomes the layout's package.
    const std::wstring baseName = PackageBaseName(game_.Patch());
    const std::wstring top = work_ / baseName;
    for (const std::wstring& file : files)
      WriteFile(platform::JoinPath(top, file), "content of " + platform::ToUtf8(file));
    WriteFile(platform::JoinPath(top, baseName + L".xml"), index);
    ArchiveFolder(work_.Path(), baseName, L"package.7z");
    game_.WritePackage(ReadFile(work_ / L"package.7z"));
  }

  GameLayout game_;
  InstallerRun installer_{game_};
  TempFolder work_;
};

TEST_F(BadPackageRunTest, OddNamesAreInstalledAsNamed) {
  // The file is named with '/' separators, while the index gives the backslash form with entities.
  WritePackage({L"\"q\" 100% 'x' a&b \u7248\u672C/sub dir/%1%.txt"}, Index(Added(kOddPath)));
  const auto around = AroundTheGame(game_);

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(CUpdater::Instance().state.load(), Succeeded);
  EXPECT_EQ(ReadFile(platform::JoinPath(game_.Root(),
                                        L"\"q\" 100% 'x' a&b \u7248\u672C/sub dir/%1%.txt")),
            platform::ToUtf8(L"content of \"q\" 100% 'x' a&b \u7248\u672C/sub dir/%1%.txt"));
  EXPECT_EQ(AroundTheGame(game_), around);
}

// A name longer than the file system takes cannot be added: the copy-failure message, and
// nothing written outside the game folder.
TEST_F(BadPackageRunTest, OverlongNameFailsItsCopy) {
  // A 10000-character name is past what the file system takes, so its copy fails after a.txt is
  // added. The run ends in FileStepFailed with exactly one box.
  WritePackage({L"a.txt"}, Index(Added("a.txt") + Added(std::string(10000, 'n'))));
  const auto around = AroundTheGame(game_);

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(CUpdater::Instance().state.load(), FileStepFailed);
  const std::vector<std::wstring> boxes = installer_.BoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  // Only the start of the message is checked, and at most 200 characters of it are shown on
  // failure.
  EXPECT_TRUE(boxes[0].starts_with(L"(CopyFileFailed)"))
      << platform::ToUtf8(boxes[0].substr(0, 200));
  EXPECT_EQ(AroundTheGame(game_), around);
}

}  // namespace
