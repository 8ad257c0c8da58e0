#pragma once
// Wide texts inside, UTF-8 at every boundary with the outside world. Two kinds of
// boundary: texts (shown, read from or written to configuration) must be valid Unicode;
// names of the file system are bytes that need not be UTF-8 and must come back unchanged.
#include <optional>
#include <string>

namespace platform {

// Characters that cannot be encoded (lone surrogates, values past U+10FFFF) become U+FFFD.
std::string ToUtf8(const std::wstring& text);

// Strict: nothing when the bytes are not valid UTF-8, so no text is ever silently mangled.
std::optional<std::wstring> FromUtf8(const std::string& bytes);

// Lenient: invalid sequences become U+FFFD. For system texts, which are only shown.
std::wstring FromUtf8Lossy(const std::string& bytes);

// Lossless, for names of the file system: each byte that is not part of valid UTF-8
// becomes the lone surrogate U+DC00 + byte (a surrogate escape), which
// ToUtf8Escaped turns back into that byte.
std::wstring FromUtf8Escaped(const std::string& bytes);
std::string ToUtf8Escaped(const std::wstring& text);

// The text as it can be shown: characters that cannot be encoded, such as the surrogate
// escapes of a file name, become U+FFFD.
std::wstring ShownText(const std::wstring& text);

}  // namespace platform
