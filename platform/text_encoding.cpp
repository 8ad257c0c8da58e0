/*
 * Converts between wide strings and UTF-8 through Boost.Locale's UTF helpers, strictly, lossily or
 * losslessly. FromUtf8Escaped turns each byte that is not part of valid UTF-8 into U+DC80 to
 * U+DCFF, and ToUtf8Escaped turns those back into the byte, so a file name survives the round
 * trip. ToUtf8 first passes the text through ShownText, so escapes never reach it.
 */
#include "platform/text_encoding.h"

#include <boost/locale/encoding_utf.hpp>

namespace platform {

namespace {

namespace utf = boost::locale::utf;

constexpr wchar_t kReplacement = 0xFFFD;
// Surrogate escapes only ever stand for bytes 0x80 to 0xFF: smaller ones are ASCII.
constexpr std::uint32_t kEscapeBase = 0xDC00;
// Byte 0xE9 thus becomes 0xDCE9, and byte 0x80 becomes 0xDC80.
constexpr std::uint32_t kFirstEscape = kEscapeBase + 0x80;
constexpr std::uint32_t kLastEscape = kEscapeBase + 0xFF;

bool IsEncodable(wchar_t c) {
  const auto value = static_cast<std::uint32_t>(c);
  // UTF-8 cannot encode surrogates (0xD800 to 0xDFFF) nor anything past 0x10FFFF.
  return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

bool IsEscapedByte(wchar_t c) {
  const auto value = static_cast<std::uint32_t>(c);
  return value >= kFirstEscape && value <= kLastEscape;
}

// decode answers illegal for a bad sequence and incomplete when the bytes end inside a character.
bool IsValidCode(utf::code_point code) { return code != utf::illegal && code != utf::incomplete; }

}  // namespace

std::string ToUtf8(const std::wstring& text) {
  return boost::locale::conv::utf_to_utf<char>(ShownText(text));
}

std::optional<std::wstring> FromUtf8(const std::string& bytes) {
  try {
    // With stop, utf_to_utf throws at the first invalid sequence instead of skipping it.
    return boost::locale::conv::utf_to_utf<wchar_t>(bytes, boost::locale::conv::stop);
  } catch (const boost::locale::conv::conversion_error&) {
    return std::nullopt;
  }
}

std::wstring FromUtf8Lossy(const std::string& bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  const char* position = bytes.data();
  const char* const end = position + bytes.size();
  while (position != end) {
    const auto code = utf::utf_traits<char>::decode(position, end);
    // decode has moved past the offending bytes
    text.push_back(IsValidCode(code) ? static_cast<wchar_t>(code) : kReplacement);
  }
  return text;
}

std::wstring FromUtf8Escaped(const std::string& bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  const char* position = bytes.data();
  const char* const end = position + bytes.size();
  while (position != end) {
    const char* const start = position;
    const auto code = utf::utf_traits<char>::decode(position, end);
    if (IsValidCode(code)) {
      text.push_back(static_cast<wchar_t>(code));
    } else {
      // One byte at a time, as decode may have skipped bytes that begin valid characters.
      position = start + 1;
      // For bytes "a\xFF" the text becomes L'a' followed by 0xDCFF.
      text.push_back(static_cast<wchar_t>(kEscapeBase + static_cast<unsigned char>(*start)));
    }
  }
  return text;
}

std::string ToUtf8Escaped(const std::wstring& text) {
  std::string bytes;
  bytes.reserve(text.size());
  auto out = std::back_inserter(bytes);
  for (const wchar_t c : text) {
    if (IsEscapedByte(c)) {
      // 0xDCFF gives back the single byte 0xFF.
      bytes.push_back(static_cast<char>(static_cast<std::uint32_t>(c) - kEscapeBase));
    } else {
      // Any other lone surrogate, such as 0xD800, or value past 0x10FFFF is written as the UTF-8
      // bytes of U+FFFD.
      utf::utf_traits<char>::encode(IsEncodable(c) ? static_cast<utf::code_point>(c) : kReplacement,
                                    out);
    }
  }
  return bytes;
}

std::wstring ShownText(const std::wstring& text) {
  std::wstring shown(text);
  for (wchar_t& c : shown) {
    if (!IsEncodable(c)) c = kReplacement;
  }
  return shown;
}

}  // namespace platform
