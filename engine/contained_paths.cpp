#include "engine/contained_paths.h"

#include <boost/filesystem.hpp>
#include <functional>
#include <string>

#include "platform/path.h"

namespace fs = boost::filesystem;

namespace {

using LinkTest = std::function<bool(const fs::path& link)>;

// Walks from folder down the components of relative (an index path) and asks accepted
// about every symbolic link on the way; the walk ends where the path stops existing.
bool LinksOnTheWayAccepted(const fs::path& folder, const std::wstring& relative,
                           const LinkTest& accepted) {
  fs::path current = folder;
  for (const fs::path& component : platform::ToFsPath(platform::WithNativeSeparators(relative))) {
    current /= component;
    boost::system::error_code error;
    const fs::file_status status = fs::symlink_status(current, error);
    if (!fs::exists(status)) return true;
    if (fs::is_symlink(status) && !accepted(current)) return false;
  }
  return true;
}

// The path with every link resolved. The paths here are absolute, so the current folder
// plays no part: it may be gone, and a relative link target is taken from the link's folder.
// Separators are made native, as canonical mixes them on Windows.
fs::path Resolved(const fs::path& absolute, boost::system::error_code& error) {
  fs::path resolved = fs::canonical(absolute, absolute.root_path(), error);
  return resolved.make_preferred();
}

bool PackageFileIsLinkFree(const UpdateFolders& folders, const PatchEntry& entry) {
  const fs::path unpack = platform::ToFsPath(folders.unpack);
  boost::system::error_code error;
  if (fs::is_symlink(fs::symlink_status(unpack, error))) return false;
  return LinksOnTheWayAccepted(unpack, PackageFile(entry), [](const fs::path&) { return false; });
}

// A link inside the game that leads elsewhere in the game is accepted; a dangling one is
// not, as a folder created through it would land wherever it points.
bool GameFileStaysInGame(const fs::path& gameRoot, const PatchEntry& entry) {
  return LinksOnTheWayAccepted(gameRoot, entry.SrcFile, [&](const fs::path& link) {
    boost::system::error_code error;
    const fs::path target = Resolved(link, error);
    return !error &&
           platform::IsWithin(platform::FromFsPath(target), platform::FromFsPath(gameRoot));
  });
}

}  // namespace

bool EntriesStayInside(const PatchIndex& index, const UpdateFolders& folders) {
  boost::system::error_code error;
  const fs::path gameRoot = Resolved(platform::ToFsPath(folders.gameRoot), error);
  if (error) return false;
  const auto inside = [&](const PatchEntry& entry) {
    return (entry.kind == EntryKind::Deleted || PackageFileIsLinkFree(folders, entry)) &&
           GameFileStaysInGame(gameRoot, entry);
  };
  return AllEntries(index, inside);
}
