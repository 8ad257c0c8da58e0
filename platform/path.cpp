/*
 * Joins, compares and converts the system's wide paths. On Windows the conversion to
 * Boost.Filesystem keeps the wide string. On POSIX it goes through the escaped UTF-8 of the text
 * encoding.
 */
#include "platform/path.h"

#include <algorithm>

#include "platform/text_encoding.h"

#ifdef _WIN32
#include "platform/win32/windows_api.h"
#endif

namespace platform {

namespace {

bool StartsWithNames(const std::wstring& path, const std::wstring& prefix) {
#ifdef _WIN32
  // CompareStringOrdinal with TRUE ignores case and compares only prefix-length characters, so the
  // length check must come first.
  const int length = static_cast<int>(prefix.size());
  return path.size() >= prefix.size() &&
         CompareStringOrdinal(path.data(), length, prefix.data(), length, TRUE) == CSTR_EQUAL;
#else
  return path.starts_with(prefix);
#endif
}

}  // namespace

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  return folder + kPathSeparator + name;
}

bool IsWithin(const std::wstring& path, const std::wstring& folder) {
  // The appended separator keeps "C:\game2" from counting as within "C:\game"; only a path of
  // equal length may match the folder without it.
  return path.size() == folder.size() ? StartsWithNames(path, folder)
                                      : StartsWithNames(path, JoinPath(folder, L""));
}

bool IsPlainName(const std::wstring& name) {
  return !name.empty() && name != L"." && name != L".." &&
         name.find_first_of(L"\\/") == std::wstring::npos;
}

std::wstring WithNativeSeparators(const std::wstring& path) {
  std::wstring native = path;
  // On Windows this replaces '\' with itself, so the path comes back unchanged.
  std::replace(native.begin(), native.end(), L'\\', kPathSeparator);
  return native;
}

#ifdef _WIN32
boost::filesystem::path ToFsPath(const std::wstring& path) { return boost::filesystem::path(path); }

std::wstring FromFsPath(const boost::filesystem::path& path) { return path.native(); }
#else
boost::filesystem::path ToFsPath(const std::wstring& path) {
  return boost::filesystem::path(NativePath(path));
}

std::wstring FromFsPath(const boost::filesystem::path& path) { return WidePath(path.native()); }

std::string NativePath(const std::wstring& path) { return ToUtf8Escaped(path); }

std::wstring WidePath(const std::string& nativePath) { return FromUtf8Escaped(nativePath); }
#endif

}  // namespace platform
