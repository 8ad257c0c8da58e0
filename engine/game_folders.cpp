/*
 * Finds and remembers the game's root folder and derives the update's folders from it.
 * LocateGameRoot climbs from a start path to the component named folderName and takes its parent.
 * It keeps that folder only when files named Launcher.exe and qvtr.exe both sit directly in it.
 * The result lives in a file-level string that GameRootFolder and the profile, updates and
 * installer getters read, so those give useful paths only after a locate has succeeded.
 */
#include "engine/game_folders.h"

#include <boost/filesystem.hpp>
#include <limits>

#include "platform/path.h"
#include "platform/system.h"

namespace fs = boost::filesystem;

namespace {

// Set once at start-up, before any other thread exists; only read afterwards.
std::wstring gameRoot;

}  // namespace

std::wstring ProgramFolder() {
  const std::wstring executable = platform::System().ExecutablePath();
  const std::size_t separator = executable.find_last_of(platform::kPathSeparators);
  return separator == std::wstring::npos ? executable : executable.substr(0, separator);
}

std::uint32_t FreeSpaceMiB() {
  const auto bytes = platform::System().FreeBytesAvailable(ProgramFolder());
  // Free space that cannot be read counts as unlimited.
  if (!bytes) return std::numeric_limits<std::uint32_t>::max();
  // Shifting by 20 gives whole MiB, rounded down: 1,572,864 bytes gives 1.
  return static_cast<std::uint32_t>(*bytes >> 20);
}

std::optional<std::wstring> FindFileInFolder(const std::wstring& name, const std::wstring& folder) {
  const fs::path nativeFolder = platform::ToFsPath(folder);
  const fs::path nativeName = platform::ToFsPath(name);
  boost::system::error_code error;
  if (!fs::is_directory(fs::status(nativeFolder, error))) return std::nullopt;
  for (fs::directory_iterator entry(nativeFolder, error), end; !error && entry != end;
       entry.increment(error)) {
    boost::system::error_code statusError;
    // Folders are skipped, so only a file of that name counts; an entry whose status fails is not
    // a folder and is still compared.
    if (fs::is_directory(entry->status(statusError))) continue;
    if (entry->path().filename() == nativeName) return platform::JoinPath(folder, name);
  }
  return std::nullopt;
}

bool LocateGameRoot(const std::wstring& folderName, const std::wstring& startPath) {
  // Cleared first, so any failure leaves no root from an earlier call.
  gameRoot.clear();
  fs::path candidate = platform::ToFsPath(startPath);
  // An empty folderName takes startPath itself as the candidate root.
  if (!folderName.empty()) {
    const fs::path wanted = platform::ToFsPath(folderName);
    // With folderName "bin" and startPath "D:\game\bin\tools", the loop steps to "D:\game\bin",
    // matches it, and stops at "D:\game"; running out of parents first fails.
    for (;;) {
      if (!candidate.has_parent_path()) return false;
      const bool matches = candidate.filename() == wanted;
      candidate = candidate.parent_path();
      if (matches) break;
    }
  }
  const std::wstring root = platform::FromFsPath(candidate);
  if (FindFileInFolder(L"Launcher.exe", root) && FindFileInFolder(L"qvtr.exe", root))
    gameRoot = root;
  return !gameRoot.empty();
}

std::wstring GameRootFolder() { return gameRoot; }
std::wstring ProfileFolder() { return platform::JoinPath(gameRoot, L"profile"); }
std::wstring UpdatesFolder() { return platform::JoinPath(gameRoot, L"updates"); }
std::wstring InstallerFolder() { return platform::JoinPath(UpdatesFolder(), L"installer"); }
