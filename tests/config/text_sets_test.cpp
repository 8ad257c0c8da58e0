/*
 * Tests how the installer's text set is loaded from its XML configuration file and looked up by
 * key, and how FormatText puts one or two values into a pattern. The fixture writes the bytes
 * under test to the configuration path of a temporary game layout and then loads that file, so
 * each case is decided by the file alone. A load that is refused keeps the texts from the load
 * before it. The launcher's own set is loaded beside the installer's to show that lookups never
 * cross between the two sets.
 */
#include "config/text_sets.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "config/launcher_config.h"
#include "config/quarnel_config.h"
#include "engine/game_folders.h"
#include "platform/path.h"
#include "support/game_layout.h"

namespace {

using testing_support::GameLayout;
using testing_support::InstallerProcess;
using testing_support::WriteFile;

class QuarnelConfigTest : public ::testing::Test {
 protected:
  // Writes the bytes as the installer's configuration file and loads it into the object
  // QuarnelConfig() returns; the result says whether the load was accepted.
  bool Load(const std::string& bytes) {
    WriteFile(game_.QuarnelConfigPath(), bytes);
    return LoadQuarnelConfig(QuarnelConfig());
  }
  // Wraps the elements in the Quarnel root and its TextSet element, which is where the loader
  // reads texts from.
  bool LoadTextSet(const std::string& elements) {
    return Load("<Quarnel><TextSet>" + elements + "</TextSet></Quarnel>");
  }

  GameLayout game_;
  // Declared after game_ because members are built in declaration order, so the process is built
  // from a layout that already exists.
  InstallerProcess process_{game_};
};

// The current folder is moved to the game root first, so the texts must come from the file beside
// the program. This test writes no file, so the bracketed values come from the file the layout
// provides.
TEST_F(QuarnelConfigTest, ReadsTextsBesideTheProgramWhateverTheCurrentFolder) {
  ASSERT_TRUE(platform::System().SetCurrentFolder(game_.Root()));
  ASSERT_TRUE(LoadQuarnelConfig(QuarnelConfig()));
  EXPECT_EQ(QuarnelText(L"PatchPathError"), L"[PatchPathError]");
  EXPECT_EQ(QuarnelText(L"NotMatch"), L"[NotMatch %1%]");
}

TEST_F(QuarnelConfigTest, TextsAreTakenExactlyAsWritten) {
  ASSERT_TRUE(
      Load("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"gbk\"?>\r\n"
           "<!-- texts -->\r\n"
           "<Quarnel><Other a=\"1\"/><TextSet>"
           "<Spaced>  two\r\n  lines </Spaced>"
           "<Entities>Save &amp; quit &lt;now&gt; &#x4E2D;&#25991;</Entities>"
           "<Mixed>a<![CDATA[<b>&#x4E2D;]]>c</Mixed>"
           "<Chinese>\xE6\x9B\xB4\xE6\x96\xB0</Chinese>"
           "<Twice>first</Twice><Twice>second</Twice>"
           "<Empty/>"
           "</TextSet></Quarnel>"));
  // Spaces are kept and CRLF becomes LF, as XML line-end handling requires. The leading byte-order
  // mark wins over the gbk declaration, so the bytes are read as UTF-8.
  EXPECT_EQ(QuarnelText(L"Spaced"), L"  two\n  lines ");
  EXPECT_EQ(QuarnelText(L"Entities"), L"Save & quit <now> \u4E2D\u6587");
  // Inside CDATA, markup and character references stay literal, and the CDATA text joins the plain
  // text on either side of it.
  EXPECT_EQ(QuarnelText(L"Mixed"), L"a<b>&#x4E2D;c");
  EXPECT_EQ(QuarnelText(L"Chinese"), L"\u66F4\u65B0");
  // When a key repeats, the first element wins. An empty element and an absent key both give an
  // empty text.
  EXPECT_EQ(QuarnelText(L"Twice"), L"first");
  EXPECT_EQ(QuarnelText(L"Empty"), L"");
  EXPECT_EQ(QuarnelText(L"Missing"), L"");
}

TEST_F(QuarnelConfigTest, FilesWithoutTextsLoadWithEveryTextEmpty) {
  // An empty file, a bare mark, a different root and a Quarnel root with no TextSet are all
  // accepted, and each leaves Error empty.
  for (const std::string bytes : {"", "\xEF\xBB\xBF", "<Other/>", "<Quarnel/>"}) {
    EXPECT_TRUE(Load(bytes)) << bytes;
    EXPECT_EQ(QuarnelText(L"Error"), L"");
  }
}

TEST_F(QuarnelConfigTest, RefusedFileLeavesTheTextsAsTheyWere) {
  // A good load sets Error to "kept" first. Every refused file must fail and leave that text, so
  // texts are replaced only when the whole file is accepted.
  ASSERT_TRUE(LoadTextSet("<Error>kept</Error>"));
  const std::string refused[] = {
      "<Quarnel><TextSet><Error>broken</TextSet></Quarnel>",                // not well-formed
      "<Quarnel><TextSet><Error>caf\xE9</Error></TextSet></Quarnel>",       // Latin-1, not UTF-8
      "<Quarnel><TextSet><Error>\xC0\xAF</Error></TextSet></Quarnel>",      // overlong form
      "<Quarnel><TextSet><Error>\xED\xA0\x80</Error></TextSet></Quarnel>",  // surrogate
      "<Quarnel><TextSet><Error>cut \xE6\x9B</Error></TextSet></Quarnel>",  // truncated
  };
  for (const std::string& bytes : refused) {
    EXPECT_FALSE(Load(bytes)) << bytes;
    EXPECT_EQ(QuarnelText(L"Error"), L"kept");
  }
}

TEST_F(QuarnelConfigTest, MissingOrUnreadableFileFails) {
  TextTree tree;
  testing_support::Remove(game_.QuarnelConfigPath());
  // Both a missing file and a folder at the file's path fail, and the tree passed in stays empty.
  EXPECT_FALSE(LoadQuarnelConfig(tree));
  ASSERT_TRUE(platform::System().CreateFolder(game_.QuarnelConfigPath()));
  EXPECT_FALSE(LoadQuarnelConfig(tree));
  EXPECT_TRUE(tree.empty());
}

TEST_F(QuarnelConfigTest, SetsAreNeverMixed) {
  ASSERT_TRUE(LoadTextSet("<Error>installer</Error>"));
  WriteFile(game_.LauncherConfigPath(),
            "<Launcher><TextSet><Note>launcher</Note></TextSet></Launcher>");
  // The launcher set is loaded only after the game root is located from the program folder. Each
  // lookup then reads only its own set.
  ASSERT_TRUE(LocateGameRoot(L"updates", game_.ProgramFolder()));
  ASSERT_TRUE(LoadLauncherConfig(LauncherConfig::Instance()));
  EXPECT_EQ(LauncherText(L"Note"), L"launcher");
  EXPECT_EQ(QuarnelText(L"Note"), L"");
  EXPECT_EQ(LauncherText(L"Error"), L"");
}

TEST(FormatTextTest, AppliesValuesOrGivesNothing) {
  struct Case {
    const wchar_t* pattern;
    const wchar_t* expected;
  };
  // All patterns get the same value. An empty result means the pattern was refused: it has no
  // directive, more directives than values, a malformed directive or an unsafe width.
  const Case oneValue[] = {
      {L"Get %1% first", L"Get Patch_a-b.exe first"},
      {L"Get %s first", L"Get Patch_a-b.exe first"},
      {L"%1% and %1%", L"Patch_a-b.exe and Patch_a-b.exe"},
      {L"100%% sure: %1%", L"100% sure: Patch_a-b.exe"},
      {L"no directive", L""},
      {L"%1% %2%", L""},
      {L"broken %", L""},
      {L"%1", L""},
      {L"%|", L""},
      // Shapes the format library cannot take safely are refused: a tabulation filled
      // with '%' (it wrote past its items) and numbers that overflow or pad to gigabytes.
      {L"%T%%s", L""},
      {L"a %-2T%%1$s b", L""},
      {L"%99999999999s", L""},
      {L"%1$999999999s", L""},
      {L"%.99999999999s", L""},
      {L"%123456789012%", L""},
      {L"%Tx%1%", L"Patch_a-b.exe"},
      {L"%|1$5s|", L"Patch_a-b.exe"},
      {L"[%1$-15s]", L"[Patch_a-b.exe  ]"},
  };
  for (const Case& c : oneValue) {
    EXPECT_EQ(FormatText(c.pattern, L"Patch_a-b.exe"), c.expected) << c.pattern;
  }
  // The values 3 and 4294967295 show that %d prints the unsigned value as it is and that %2% may
  // come before %1%. A pattern that leaves a value unused, or that names a third value, is
  // refused.
  const Case twoValues[] = {
      {L"%1%/%2%", L"3/4294967295"},
      {L"%2% of %1%", L"4294967295 of 3"},
      {L"%d of %d", L"3 of 4294967295"},
      {L"checked %1%", L""},
      {L"%1% %2% %3%", L""},
  };
  for (const Case& c : twoValues) {
    EXPECT_EQ(FormatText(c.pattern, 3, 4294967295u), c.expected) << c.pattern;
  }
}

}  // namespace
