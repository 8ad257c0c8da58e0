#pragma once
// The index a patch package carries: the files to add, to delete, and to rebuild from a
// delta (with the length and CRC-32 each must have before it is rebuilt and, where the
// package says so, after).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class EntryKind : std::uint32_t {
  Added = 0,
  Deleted = 1,
  Patched = 2,
};

struct PatchEntry {
  std::wstring SrcFile;
  std::wstring PatchFile;  // the delta; patched entries only
  EntryKind kind = EntryKind::Added;
  std::uint32_t SrcSize = 0;
  std::uint32_t SrcCrc = 0;
  // What the rebuilt file must be; read only when the entry carries both numbers.
  bool HasDest = false;
  std::uint32_t DestSize = 0;
  std::uint32_t DestCrc = 0;
};

// Index paths with a rule of their own, recognised only as written here.
// The file that names the installed client version: a package changes it last.
inline constexpr wchar_t kClientVersionFile[] = L"profile\\Launcher.cfg";
// The launcher's configuration: the reader moves it to the end of the patched files.
inline constexpr wchar_t kLauncherConfigFile[] = L"config\\Launcher.cfg";
// The player's own server list: never patched, so the reader drops it.
inline constexpr wchar_t kServerListFile[] = L"profile\\ServerList.ini";

struct PatchIndex {
  std::uint32_t TotalSize = 0;
  std::vector<PatchEntry> AddedFiles;
  std::vector<PatchEntry> DeletedFiles;
  std::vector<PatchEntry> PatchFiles;
};

// Reads the index file at path into index. The launcher configuration is moved to the
// end of PatchFiles and the server list dropped from it. False when the file cannot be
// read, lacks a required element, or names a path that would leave the game folder
// (empty, absolute, or with a ".." component); index may then hold part of the entries.
bool ParsePatchIndex(PatchIndex& index, const std::wstring& path);

// A relative path that stays inside the folder it is joined to.
bool IsContainedRelativePath(const std::wstring& path);
// Whether test holds for every entry, taken in the order an update handles them: the
// added files, then the deleted ones, then the patched ones. Stops at the first failure.
bool AllEntries(const PatchIndex& index, const std::function<bool(const PatchEntry&)>& test);

std::size_t EntryCount(const PatchIndex& index);
