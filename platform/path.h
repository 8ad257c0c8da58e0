#pragma once
// The system's paths are wide strings. Folders are joined with the native separator;
// the '\' separators that data carries (package indexes) become native only where an
// index path is joined to a folder, so exact comparisons on data stay on the data as
// written. Anywhere else a '\' is an ordinary character of a name on POSIX.
#include <boost/filesystem/path.hpp>
#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
inline constexpr wchar_t kPathSeparator = L'\\';
// Both separate folders; '/' is looked for first.
inline constexpr std::wstring_view kPathSeparators = L"/\\";
#else
inline constexpr wchar_t kPathSeparator = L'/';
inline constexpr std::wstring_view kPathSeparators = L"/";
#endif

// folder + separator + name.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

// Whether path is folder or lies below it; both in the same form, as JoinPath builds them.
// Names compare as the system's file systems compare them: ignoring case on Windows.
bool IsWithin(const std::wstring& path, const std::wstring& folder);

// A name that JoinPath keeps one level inside the folder whichever system the name came
// from: not empty, not "." or "..", and with neither '/' nor '\'.
bool IsPlainName(const std::wstring& name);

// An index path (with '\' separators) in native form, still wide, to be joined to a folder.
std::wstring WithNativeSeparators(const std::wstring& path);

// A path for Boost.Filesystem and the C++ and pugixml file calls: the path's bytes on POSIX,
// the wide path itself on Windows, where a narrow path would pass through the ANSI code page.
boost::filesystem::path ToFsPath(const std::wstring& path);
// The system's path back from Boost.Filesystem, lossless as ToFsPath is.
std::wstring FromFsPath(const boost::filesystem::path& path);

#ifndef _WIN32
// The bytes of a path for a system call. Lossless: the surrogate escapes of WidePath
// become the bytes they stand for; nothing else is changed.
std::string NativePath(const std::wstring& path);

// The wide form of a path the system gave (a listing, the current folder), bytes that
// are not UTF-8 kept as surrogate escapes so that NativePath gives them back.
std::wstring WidePath(const std::string& nativePath);
#endif

}  // namespace platform
