/*
 * Tests ParsePatchIndex on index files written into a temporary folder and built from small string
 * helpers: IndexXml wraps the lists in Root and Patches, Lists joins the added, deleted and
 * patched lists in that order, and PatchElement makes a complete patched entry. The cases cover
 * how numbers in attributes are read, which elements are required, where special entries are
 * placed, UTF-16 input, and the paths that are refused. Parse writes the bytes and parses them
 * into one reused PatchIndex, so some tests check which fields a new parse resets and which it
 * keeps.
 */
#include "engine/patch_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "support/temp_folder.h"
#include "support/utf16_bytes.h"

namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

std::string IndexXml(const std::string& lists, const std::string& patchesAttributes = "") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root><Patches" + patchesAttributes + ">" +
         lists + "</Patches></Root>\n";
}

std::string Lists(const std::string& added, const std::string& deleted,
                  const std::string& patched) {
  return "<AddedFiles>" + added + "</AddedFiles><DeletedFiles>" + deleted +
         "</DeletedFiles><PatchFiles>" + patched + "</PatchFiles>";
}

// PatchFile is SrcFile under d with .delta appended; SrcSize and SrcCrc are fixed at 1 and 2
// because the tests using this helper look only at order.
std::string PatchElement(const std::string& srcFile) {
  return "<Patch PatchFile=\"d\\" + srcFile + ".delta\" SrcFile=\"" + srcFile +
         "\" SrcSize=\"1\" SrcCrc=\"2\"/>";
}

std::vector<std::wstring> SrcFiles(const std::vector<PatchEntry>& entries) {
  std::vector<std::wstring> files;
  for (const PatchEntry& entry : entries) files.push_back(entry.SrcFile);
  return files;
}

class PatchIndexTest : public ::testing::Test {
 protected:
  // Each call overwrites the same file path_, so a loop can parse many documents within one test.
  bool Parse(const std::string& bytes) {
    WriteFile(path_, bytes);
    return ParsePatchIndex(index_, path_);
  }

  TempFolder folder_;
  const std::wstring path_ = folder_ / L"1.0-1.1.xml";
  PatchIndex index_;
};

TEST_F(PatchIndexTest, ReadsEveryListInDocumentOrder) {
  // The comment, an unknown attribute, elements named File or a lowercase patch, and loose text
  // among the entries are all skipped.
  ASSERT_TRUE(Parse(IndexXml(
      Lists("<Patch SrcFile=\"data\\new.pak\"/><!-- note --><Patch SrcFile=\"b.txt\" Other=\"x\"/>",
            "<Patch SrcFile=\"old.dll\"/>",
            "<Patch PatchFile=\"diff\\game.exe.delta\" SrcFile=\"game.exe\" SrcSize=\" +123\" "
            "SrcCrc=\"4294967295\"/>"
            "<File SrcFile=\"skipped\"/><patch SrcFile=\"skipped\"/>text"
            "<Patch PatchFile=\"x.delta\" SrcFile=\"x.dat\" SrcCrc=\"0xFFFFFFFF\"/>"),
      " TotalSize=\"9000\"")));

  EXPECT_EQ(index_.TotalSize, 9000u);
  EXPECT_EQ(SrcFiles(index_.AddedFiles), (std::vector<std::wstring>{L"data\\new.pak", L"b.txt"}));
  EXPECT_EQ(SrcFiles(index_.DeletedFiles), (std::vector<std::wstring>{L"old.dll"}));
  ASSERT_EQ(index_.PatchFiles.size(), 2u);
  const PatchEntry& game = index_.PatchFiles[0];
  EXPECT_EQ(game.PatchFile, L"diff\\game.exe.delta");
  EXPECT_EQ(game.SrcFile, L"game.exe");
  EXPECT_EQ(game.kind, EntryKind::Patched);
  // The value " +123" reads as 123, so a leading space and a plus sign are accepted.
  EXPECT_EQ(game.SrcSize, 123u);
  // 4294967295 is the largest 32-bit value and is kept whole.
  EXPECT_EQ(game.SrcCrc, 0xFFFFFFFFu);
  EXPECT_EQ(index_.PatchFiles[1].SrcSize, 0u);  // attribute missing
  EXPECT_EQ(index_.PatchFiles[1].SrcCrc, 0u);   // hexadecimal is not read
  EXPECT_EQ(index_.AddedFiles[0].kind, EntryKind::Added);
  EXPECT_TRUE(index_.AddedFiles[0].PatchFile.empty());
  EXPECT_EQ(index_.DeletedFiles[0].kind, EntryKind::Deleted);
}

// What a rebuilt file must be, read with the number rules of SrcSize and SrcCrc. An entry
// with only one of the two numbers is read as one without either.
TEST_F(PatchIndexTest, RebuiltFileLengthAndCrc) {
  struct Case {
    const char* attributes;
    bool hasDest;
    std::uint32_t destSize, destCrc;
  };
  // " +7x" gives 7, stopping at the first non-digit; "0x1F" gives 0 because hexadecimal is not
  // read; 99999999999 is too big for 32 bits and becomes 0xFFFFFFFF, as does "-1"; empty or
  // non-numeric text gives 0 but still counts as present.
  const Case cases[] = {
      {"DestSize=\"123\" DestCrc=\"4294967295\"", true, 123, 0xFFFFFFFFu},
      {"", false, 0, 0},
      {"DestSize=\" +7x\" DestCrc=\"0x1F\"", true, 7, 0},
      {"DestSize=\"99999999999\" DestCrc=\"-1\"", true, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"DestSize=\"\" DestCrc=\"abc\"", true, 0, 0},
      {"DestSize=\"5\"", false, 0, 0},
      {"DestCrc=\"5\"", false, 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Parse(
        IndexXml(Lists("<Patch SrcFile=\"a\"/>", "",
                       "<Patch PatchFile=\"a.delta\" SrcFile=\"a\" SrcSize=\"1\" SrcCrc=\"2\" " +
                           std::string(c.attributes) + "/>"))))
        << c.attributes;
    const PatchEntry& entry = index_.PatchFiles.at(0);
    EXPECT_EQ(entry.HasDest, c.hasDest) << c.attributes;
    EXPECT_EQ(entry.DestSize, c.destSize) << c.attributes;
    EXPECT_EQ(entry.DestCrc, c.destCrc) << c.attributes;
    EXPECT_EQ(entry.SrcSize, 1u) << c.attributes;
    EXPECT_EQ(entry.SrcCrc, 2u) << c.attributes;
  }
  // An added entry with both Dest attributes still has HasDest false.
  ASSERT_TRUE(
      Parse(IndexXml(Lists("<Patch SrcFile=\"a\" DestSize=\"1\" DestCrc=\"2\"/>", "", ""))));
  EXPECT_FALSE(index_.AddedFiles.at(0).HasDest) << "only patched entries rebuild a file";
}

TEST_F(PatchIndexTest, EmptyListsAreAnIndex) {
  // TotalSize is set beforehand to show that a document without the attribute resets it to 0.
  index_.TotalSize = 77;
  ASSERT_TRUE(Parse(IndexXml(Lists("", "", ""))));
  EXPECT_EQ(index_.TotalSize, 0u);
  EXPECT_TRUE(index_.AddedFiles.empty());
  EXPECT_TRUE(index_.DeletedFiles.empty());
  EXPECT_TRUE(index_.PatchFiles.empty());
}

TEST_F(PatchIndexTest, MissingPartsAreRefused) {
  const std::string added = "<AddedFiles><Patch SrcFile=\"a\"/></AddedFiles>";
  // In order: an unclosed document, the wrong root, the wrong Patches element, each of the three
  // lists missing, and a lowercase deletedFiles, which counts as missing.
  const std::vector<std::string> documents = {
      "<Root><Patches>" + added + "<DeletedFiles/><PatchFiles/>",  // not well-formed
      "<Other><Patches>" + added + "<DeletedFiles/><PatchFiles/></Patches></Other>",
      "<Root><Other>" + added + "<DeletedFiles/><PatchFiles/></Other></Root>",
      IndexXml("<DeletedFiles/><PatchFiles/>"),
      IndexXml(added + "<PatchFiles/>"),
      IndexXml(added + "<DeletedFiles/>"),
      IndexXml(added + "<deletedFiles/><PatchFiles/>"),
  };
  for (const std::string& document : documents) {
    EXPECT_FALSE(Parse(document)) << document;
  }
  // A file that does not exist is refused as well.
  EXPECT_FALSE(ParsePatchIndex(index_, folder_ / L"missing.xml"));
}

TEST_F(PatchIndexTest, KeepsWhatWasReadBeforeAMissingList) {
  // Parsing fails at the missing DeletedFiles after AddedFiles was filled, and the entries already
  // read stay in index_ even though the result is false.
  ASSERT_FALSE(Parse(IndexXml("<AddedFiles><Patch SrcFile=\"a\"/></AddedFiles><PatchFiles/>")));
  EXPECT_EQ(index_.AddedFiles.size(), 1u);
}

TEST_F(PatchIndexTest, LauncherConfigurationGoesLastAndServerListIsDropped) {
  ASSERT_TRUE(
      Parse(IndexXml(Lists("<Patch SrcFile=\"profile\\ServerList.ini\"/>",
                           "<Patch SrcFile=\"profile\\ServerList.ini\"/>",
                           PatchElement("config\\Launcher.cfg") + PatchElement("a.dat") +
                               PatchElement("profile\\ServerList.ini") + PatchElement("b.dat") +
                               PatchElement("config\\Launcher.cfg") +
                               PatchElement("profile\\ServerList.ini") + PatchElement("c.dat")))));

  // Trace: the input L1, a, S1, b, L2, S2, c loses its first profile\ServerList.ini (S1) and moves
  // its first config\Launcher.cfg (L1) to the end, giving a, b, L2, S2, c, L1; later duplicates
  // stay where they were.
  EXPECT_EQ(
      SrcFiles(index_.PatchFiles),
      (std::vector<std::wstring>{L"a.dat", L"b.dat", L"config\\Launcher.cfg",
                                 L"profile\\ServerList.ini", L"c.dat", L"config\\Launcher.cfg"}));
  EXPECT_EQ(index_.PatchFiles.back().PatchFile, L"d\\config\\Launcher.cfg.delta");
  // The ServerList.ini entries in the added and deleted lists are kept; only the patched list
  // changes.
  EXPECT_EQ(index_.AddedFiles.size(), 1u);
  EXPECT_EQ(index_.DeletedFiles.size(), 1u);
}

TEST_F(PatchIndexTest, OnlyTheExactSpellingsAreSpecial) {
  ASSERT_TRUE(Parse(
      IndexXml(Lists("", "",
                     PatchElement("Config\\Launcher.cfg") + PatchElement("config/Launcher.cfg") +
                         PatchElement("profile\\serverlist.ini") + PatchElement("a.dat")))));
  // A capital C, a forward slash or a lowercase file name is not matched, so the order stays as
  // written.
  EXPECT_EQ(SrcFiles(index_.PatchFiles),
            (std::vector<std::wstring>{L"Config\\Launcher.cfg", L"config/Launcher.cfg",
                                       L"profile\\serverlist.ini", L"a.dat"}));
}

TEST_F(PatchIndexTest, Utf16WithByteOrderMarkReadsLikeUtf8) {
  const std::wstring text =
      L"<?xml version=\"1.0\" encoding=\"utf-16\"?><Root><Patches TotalSize=\"5\"><AddedFiles>"
      L"<Patch SrcFile=\"数据\\新 文件.pak\"/></AddedFiles><DeletedFiles/><PatchFiles>"
      L"<Patch PatchFile=\"é.delta\" SrcFile=\"é.dat\" SrcSize=\"10\" "
      L"SrcCrc=\"20\"/></PatchFiles></Patches></Root>";
  // The text is converted to UTF-16 bytes with a byte order mark, matching the encoding named in
  // its XML declaration.
  const std::string bytes = testing_support::Utf16Bytes(platform::ToUtf8(text), true, true);
  ASSERT_TRUE(Parse(bytes));
  EXPECT_EQ(index_.TotalSize, 5u);
  EXPECT_EQ(SrcFiles(index_.AddedFiles), (std::vector<std::wstring>{L"数据\\新 文件.pak"}));
  EXPECT_EQ(index_.PatchFiles.at(0).PatchFile, L"é.delta");
  EXPECT_EQ(index_.PatchFiles.at(0).SrcSize, 10u);
}

// A downloaded index must not make the installer write or delete outside the game folder.
TEST_F(PatchIndexTest, PathsLeavingTheFolderAreRefused) {
  // Refused: the empty path, a .. component with either separator, paths starting at a separator,
  // drive-letter forms with or without a separator, and a share path; each one is tried in all
  // four attribute positions.
  const std::vector<std::string> unsafe = {
      "",
      "..\\..\\..\\somewhere\\file",
      "a\\..\\..\\b",
      "..",
      "a/../b",
      "\\Windows\\file",
      "/etc/passwd",
      "C:\\file",
      "c:file",
      "a\\..",
      "\\\\server\\share\\x",
  };
  for (const std::string& path : unsafe) {
    const std::string quoted = "\"" + path + "\"";
    EXPECT_FALSE(Parse(IndexXml(Lists("<Patch SrcFile=" + quoted + "/>", "", "")))) << path;
    EXPECT_FALSE(Parse(IndexXml(Lists("", "<Patch SrcFile=" + quoted + "/>", "")))) << path;
    EXPECT_FALSE(Parse(IndexXml(Lists("", "", "<Patch PatchFile=\"d\" SrcFile=" + quoted + "/>"))))
        << path;
    EXPECT_FALSE(Parse(IndexXml(Lists("", "", "<Patch PatchFile=" + quoted + " SrcFile=\"a\"/>"))))
        << path;
  }
  // SrcFile is required in every list, and PatchFile in the patched list.
  EXPECT_FALSE(Parse(IndexXml(Lists("<Patch/>", "", "")))) << "missing SrcFile";
  EXPECT_FALSE(Parse(IndexXml(Lists("", "", "<Patch SrcFile=\"a\"/>")))) << "missing PatchFile";
}

TEST_F(PatchIndexTest, OrdinaryPathsAreAccepted) {
  // Accepted: dots at the start or inside a component that is not exactly .., a single .
  // component, non-ASCII names, forward slashes, and a colon that does not follow a drive letter.
  const std::vector<std::string> safe = {
      "a.dat",
      "data\\maps\\level 1.map",
      "data/maps/x.map",
      "..hidden\\x..y",
      ".\\a",
      "数据\\文件.pak",
      "ab:c",
  };
  for (const std::string& path : safe) {
    // Each path appears twice in the added list, so duplicate entries are not refused.
    EXPECT_TRUE(
        Parse(IndexXml(Lists("<Patch SrcFile=\"" + path + "\"/><Patch SrcFile=\"" + path + "\"/>",
                             "", "<Patch PatchFile=\"" + path + "\" SrcFile=\"" + path + "\"/>"))))
        << path;
  }
}

}  // namespace
