// Wrapping a message's text to a width, measured here in characters.
#include <gtest/gtest.h>

#include "platform/line_wrap.h"

namespace {

int Characters(const std::wstring& line) { return static_cast<int>(line.size()); }

TEST(LineWrap, BreaksAtSpacesAndInsideWordsTooWideAlone) {
  const struct {
    const wchar_t* text;
    int width;
    const wchar_t* wrapped;
  } cases[] = {
      {L"fits as it is", 13, L"fits as it is"},
      {L"one two three", 7, L"one two\nthree"},
      {L"abcdefghij", 4, L"abcd\nefgh\nij"},
      // A path without spaces: broken where the line is full, and what is left of it
      // starts the next line.
      {L"copy C:\\aaaaaaaaaa to", 6, L"copy\nC:\\aaa\naaaaaa\na to"},
      {L"first line\nsecond", 20, L"first line\nsecond"},
      {L"first line\nsecond", 6, L"first\nline\nsecond"},
      {L"two  spaces", 20, L"two  spaces"},
      {L"abc", 0, L"a\nb\nc"},
      {L"", 5, L""},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(platform::WrapLines(test.text, test.width, Characters), test.wrapped)
        << "width " << test.width;
  }
}

// Proportional text: the break follows the measure, not the number of characters.
TEST(LineWrap, FollowsTheMeasure) {
  auto wideW = [](const std::wstring& line) {
    int width = 0;
    for (wchar_t c : line) width += c == L'W' ? 3 : 1;
    return width;
  };
  EXPECT_EQ(platform::WrapLines(L"WWWiii", 6, wideW), L"WW\nWiii");
  EXPECT_EQ(platform::WrapLines(L"iii WW", 6, wideW), L"iii\nWW");
}

}  // namespace
