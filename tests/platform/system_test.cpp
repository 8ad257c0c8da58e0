/*
 * Checks the platform helpers for strict, lossy and escaped UTF-8 conversion, error descriptions,
 * the open-file limit, program lookup, the current folder and flushing a folder. Each test calls
 * one helper directly and compares its result with the POSIX state it leaves, such as getrlimit's
 * limits or the errno that LastErrorCode reports.
 */
#include "platform/system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/path.h"
#include "platform/text_encoding.h"
#include "support/scoped_current_folder.h"
#include "support/temp_folder.h"

namespace {

TEST(TextEncoding, RoundTripsAndRefusesInvalidUtf8) {
  const std::wstring text = L"游戏 Vers\u00e9 \U0001F600";
  // A round trip must keep a character beyond U+FFFF, such as the emoji, intact.
  EXPECT_EQ(platform::FromUtf8(platform::ToUtf8(text)), text);
  EXPECT_FALSE(
      platform::FromUtf8("ab\xff"
                         "cd"));
  EXPECT_FALSE(platform::FromUtf8("\xe6\xb8"));  // truncated sequence
  // The lossy form replaces an invalid byte with U+FFFD instead of failing, so 'a', 0xFF, 'b'
  // becomes three characters.
  EXPECT_EQ(platform::FromUtf8Lossy("a\xff"
                                    "b"),
            L"a\uFFFDb");
}

// Names of the file system are bytes: any bytes come back unchanged, and only the bytes
// that are not UTF-8 become surrogate escapes, which are never shown.
TEST(TextEncoding, FileSystemNamesRoundTripAndAreShownAsValidText) {
  const struct {
    std::string bytes;
    std::wstring wide;
    std::wstring shown;
  } cases[] = {
      {"plain \xe6\xb8\xb8", L"plain \u6e38", L"plain \u6e38"},
      {"a\\b", L"a\\b", L"a\\b"},
      {"\xff\xfe", L"\xdcff\xdcfe", L"\ufffd\ufffd"},
      {"x\xe6\xb8", L"x\xdce6\xdcb8", L"x\ufffd\ufffd"},                       // truncated sequence
      {"\xe6\xb8\xe6\xb8\xb8", L"\xdce6\xdcb8\u6e38", L"\ufffd\ufffd\u6e38"},  // then a valid one
      {"\xed\xb3\xbf", L"\xdced\xdcb3\xdcbf", L"\ufffd\ufffd\ufffd"},  // an encoded surrogate
  };
  for (const auto& c : cases) {
    // Each case is checked four ways: the escaped decode, its exact inversion to the same bytes,
    // and both the shown text and a strict UTF-8 round trip giving one U+FFFD per escaped byte;
    // for example, 0xFF 0xFE becomes 0xDCFF 0xDCFE and is shown as two U+FFFD.
    const std::wstring wide = platform::FromUtf8Escaped(c.bytes);
    EXPECT_EQ(wide, c.wide) << c.bytes;
    EXPECT_EQ(platform::ToUtf8Escaped(wide), c.bytes);
    EXPECT_EQ(platform::ShownText(wide), c.shown) << c.bytes;
    EXPECT_EQ(platform::FromUtf8(platform::ToUtf8(wide)), c.shown) << c.bytes;
  }
}

TEST(SystemErrorDescription, KnownAndUnknownCodes) {
  EXPECT_FALSE(platform::SystemErrorDescription(ENOENT).empty());
  EXPECT_TRUE(platform::SystemErrorDescription(0x7FFF1234u).empty());
}

TEST(RaiseOpenFileLimit, SoftLimitReachesHardLimit) {
  // Afterwards the soft open-file limit, read back through getrlimit, must equal the hard one.
  platform::RaiseOpenFileLimit();
  struct rlimit limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  EXPECT_EQ(limit.rlim_cur, limit.rlim_max);
}

TEST(FindProgram, FindsOnPathAndAnswersEmptyWhenMissing) {
  EXPECT_EQ(platform::FindProgram(L"sh").empty(), false);
  EXPECT_TRUE(platform::FindProgram(L"no-such-program-quarnel").empty());
}

// A '\' is part of a folder's name, and bytes that are not UTF-8 come back as they were.
TEST(CurrentFolder, FollowsSetCurrentFolderWhateverTheNames) {
  const testing_support::ScopedCurrentFolder restore;
  testing_support::TempFolder temp;
  // Each name is created as raw bytes, set as the current folder through its wide form, and must
  // come back byte for byte.
  for (const std::string name : {"plain", "a\\b", "\xff\xfe", "\xe6\xb8 cut"}) {
    const std::string folder = platform::NativePath(temp.Path()) + "/" + name;
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << folder;
    ASSERT_TRUE(platform::System().SetCurrentFolder(platform::WidePath(folder))) << folder;
    EXPECT_EQ(platform::NativePath(platform::System().CurrentFolder()), folder);
  }
}

TEST(FlushFolder, FlushesFoldersAndRefusesEverythingElse) {
  testing_support::TempFolder folder;
  testing_support::WriteFile(folder / L"file", "a file");
  EXPECT_TRUE(platform::System().FlushFolder(folder.Path()));
  EXPECT_FALSE(platform::System().FlushFolder(folder / L"file"));
  // A failed flush leaves its errno readable through LastErrorCode: ENOTDIR for a regular file,
  // ENOENT for a missing path.
  EXPECT_EQ(platform::LastErrorCode(), static_cast<std::uint32_t>(ENOTDIR));
  EXPECT_FALSE(platform::System().FlushFolder(folder / L"missing"));
  EXPECT_EQ(platform::LastErrorCode(), static_cast<std::uint32_t>(ENOENT));
}

}  // namespace
