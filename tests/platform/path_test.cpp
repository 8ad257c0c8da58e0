// The path rules that keep an update's deletions and unpacking inside its folders.
#include <gtest/gtest.h>

#include "platform/path.h"

namespace {

#ifdef _WIN32
constexpr bool kCaseIgnored = true;
#else
constexpr bool kCaseIgnored = false;
#endif

TEST(Path, IsWithinTakesWholeFoldersOnly) {
  const std::wstring folder = platform::JoinPath(L"/game/updates", L"Installer");
  const struct {
    std::wstring path;
    bool within;
  } cases[] = {
      {folder, true},
      {platform::JoinPath(folder, L"Quarnel"), true},
      {platform::JoinPath(platform::JoinPath(folder, L"a"), L"b"), true},
      // A longer name beside the folder starts with the same letters.
      {folder + L"Old", false},
      {L"/game/updates", false},
      // The same folder to Windows, another one to POSIX file systems.
      {platform::JoinPath(L"/game/updates", L"INSTALLER"), kCaseIgnored},
      {platform::JoinPath(platform::JoinPath(L"/GAME/Updates", L"installer"), L"q"), kCaseIgnored},
      {L"", false},
  };
  for (const auto& test : cases)
    EXPECT_EQ(platform::IsWithin(test.path, folder), test.within) << test.path;
}

TEST(Path, PlainNamesNameOneEntryOfAFolder) {
  const struct {
    const wchar_t* name;
    bool plain;
  } cases[] = {
      {L"1.0.0.7-1.0.0.8", true},
      {L"...", true},
      {L"a..b", true},
      {L"", false},
      {L".", false},
      {L"..", false},
      {L"a/b", false},
      {L"a\\b", false},
      {L"\\a", false},
      {L"a/", false},
  };
  for (const auto& test : cases)
    EXPECT_EQ(platform::IsPlainName(test.name), test.plain) << test.name;
}

}  // namespace
