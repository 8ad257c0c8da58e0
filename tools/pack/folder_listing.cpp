/*
 * Walks a folder tree recursively and builds a listing in index form: a set of folders, a map from
 * file to size, and warnings. Each entry's path relative to the root is converted by IndexPathOf.
 * Entries it cannot name, symbolic links and files that are not regular are reported as warnings
 * instead of being listed. Any file system error ends the walk and throws PackError.
 */
#include "folder_listing.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "pack_error.h"
#include "platform/path.h"
#include "platform/text_encoding.h"

namespace fs = std::filesystem;

namespace {

// The index form of a relative path, or nothing when one of its names cannot be written.
std::optional<std::wstring> IndexPathOf(const fs::path& relative) {
  std::wstring indexPath;
  // Each name is decoded from UTF-8 on its own; a name that contains '\' would read as a separator
  // in the index, so it is refused. "data/maps/a.bin" gives "data\maps\a.bin".
  for (const fs::path& element : relative) {
    const std::optional<std::wstring> name = platform::FromUtf8(element.string());
    if (!name || name->find(L'\\') != std::wstring::npos) return std::nullopt;
    if (!indexPath.empty()) indexPath += L'\\';
    indexPath += *name;
  }
  return indexPath;
}

// A lossy conversion, used only for display in a warning about a path that cannot be converted
// exactly.
std::wstring Shown(const fs::path& relative) { return platform::FromUtf8Lossy(relative.string()); }

}  // namespace

FolderListing ListFolder(const std::wstring& root) {
  const fs::path rootPath(platform::NativePath(root));
  std::error_code error;
  if (!fs::is_directory(rootPath, error)) {
    throw PackError("\"" + rootPath.string() + "\" is not a folder");
  }
  FolderListing listing;
  fs::recursive_directory_iterator entries(rootPath, error);
  for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
    const fs::directory_entry& entry = *entries;
    const fs::path relative = entry.path().lexically_relative(rootPath);
    const std::optional<std::wstring> indexPath = IndexPathOf(relative);
    if (!indexPath) {
      listing.warnings.push_back(
          L"left out \"" + Shown(relative) +
          L"\": a patch index cannot name it (a '\\' or bytes that are not UTF-8)");
      // The walk does not go into a folder it cannot name, so that folder produces a single
      // warning and none of its contents are listed under a path that cannot be written.
      if (entry.is_directory(error) && !entry.is_symlink(error))
        entries.disable_recursion_pending();
      continue;
    }
    // The symbolic link test comes before the others because is_directory and is_regular_file
    // follow links.
    if (entry.is_symlink(error)) {
      listing.warnings.push_back(L"left out \"" + *indexPath + L"\": a symbolic link");
    } else if (entry.is_directory(error)) {
      listing.folders.insert(*indexPath);
    } else if (entry.is_regular_file(error)) {
      listing.files.emplace(*indexPath, entry.file_size(error));
    } else {
      listing.warnings.push_back(L"left out \"" + *indexPath + L"\": not a regular file");
    }
    // An error from any query above, or from increment, ends the loop and is reported below.
    if (error) break;
  }
  if (error) {
    throw PackError("cannot list \"" + rootPath.string() + "\": " + error.message());
  }
  return listing;
}
