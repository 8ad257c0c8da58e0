// The sample's texts in every language carry every key the installer looks up, and the
// texts that take values format with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/text_sets.h"
#include "config/xml_tree_file.h"
#include "platform/path.h"
#include "platform/text_encoding.h"
#include "support/game_layout.h"

namespace {

// Every key the installer reads from its text set. Each must be present and non-empty in every
// language.
const std::vector<std::wstring> kInstallerKeys = {L"PatchPathError",
                                                  L"Error",
                                                  L"LauncherXMLNoFind",
                                                  L"NotMatch",
                                                  L"Caption",
                                                  L"TextContent",
                                                  L"OKBtn",
                                                  L"CancelBtn",
                                                  L"Installing_Check",
                                                  L"Installing_Update",
                                                  L"Installing_FileFalid",
                                                  L"Installing_PatchErr",
                                                  L"Installing_Added",
                                                  L"Installing_Deleted",
                                                  L"Installing_PatchFile"};
// Texts given a path as their value. Formatting them with L"PATH" has to put that word into the
// result.
const std::vector<std::wstring> kInstallerKeysWithAPath = {L"NotMatch", L"Installing_FileFalid",
                                                           L"Installing_PatchErr"};
// Texts given two counts, which must both appear with the first one earlier.
const std::vector<std::wstring> kInstallerKeysWithCounts = {L"Installing_Check",
                                                            L"Installing_Update"};

TextTree Read(const std::string& relativePath) {
  TextTree tree;
  // QUARNEL_SOURCE_DIR is a string literal, concatenated at compile time with "/", then appended
  // to the relative path.
  EXPECT_TRUE(ReadXmlTreeFile(platform::WidePath(QUARNEL_SOURCE_DIR "/" + relativePath), tree))
      << relativePath;
  return tree;
}

std::wstring Text(const TextTree& tree, const std::wstring& set, const std::wstring& key) {
  // Keys sit at "<set>.TextSet.<key>". A missing key reads as the empty default, so the non-empty
  // checks also catch keys that are absent.
  return tree.get<std::wstring>(set + L".TextSet." + key, L"");
}

class SampleTextsTest : public testing::TestWithParam<std::string> {};

TEST_P(SampleTextsTest, InstallerTextsAreCompleteAndFormat) {
  // The installer's texts, resources/Quarnel.<language>.cfg.
  const TextTree tree = Read("resources/Quarnel." + GetParam() + ".cfg");
  for (const std::wstring& key : kInstallerKeys) {
    EXPECT_FALSE(Text(tree, L"Quarnel", key).empty()) << platform::ToUtf8(key);
  }
  for (const std::wstring& key : kInstallerKeysWithAPath) {
    // A text that drops the placeholder formats without "PATH" and fails here.
    EXPECT_NE(FormatText(Text(tree, L"Quarnel", key), L"PATH").find(L"PATH"), std::wstring::npos)
        << platform::ToUtf8(key);
  }
  for (const std::wstring& key : kInstallerKeysWithCounts) {
    // 12 and 345 are chosen so that neither is a substring of the other.
    const std::wstring status = FormatText(Text(tree, L"Quarnel", key), 12, 345);
    // find returns npos for a missing "12", and npos is never less than a position, so this checks
    // that both appear with 12 first.
    EXPECT_TRUE(status.find(L"12") < status.find(L"345") &&
                status.find(L"345") != std::wstring::npos)
        << platform::ToUtf8(key);
  }
}

TEST_P(SampleTextsTest, LauncherTextsAreComplete) {
  // The sample launcher's texts, read against the key list from the game layout support.
  const TextTree tree = Read("tools/sample/Launcher." + GetParam() + ".cfg");
  for (const std::wstring& key : testing_support::kLauncherTextKeys) {
    EXPECT_FALSE(Text(tree, L"Launcher", key).empty()) << platform::ToUtf8(key);
  }
}

// Each test runs once per language; the parameter picks the file suffix.
INSTANTIATE_TEST_SUITE_P(Languages, SampleTextsTest, testing::Values("en", "zh"));

}  // namespace
