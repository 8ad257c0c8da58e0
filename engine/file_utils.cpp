/*
 * Thin file helpers for the update engine. Existence and folder tests go through boost's status
 * with an error code, so a failed query reads as absent rather than throwing. Lengths come from
 * the platform input file. Copy, move, delete and folder creation go to the platform system
 * object. The delete helpers answer false without calling the system when the path is not there.
 */
#include "engine/file_utils.h"

#include <boost/filesystem.hpp>

#include "engine/crc32.h"
#include "platform/input_file.h"
#include "platform/path.h"
#include "platform/system.h"

namespace fs = boost::filesystem;

bool PathExists(const std::wstring& path) {
  boost::system::error_code error;
  return fs::exists(fs::status(platform::ToFsPath(path), error));
}

bool IsFolder(const std::wstring& path) {
  boost::system::error_code error;
  return fs::is_directory(fs::status(platform::ToFsPath(path), error));
}

std::int64_t FileLength(const std::wstring& path) {
  const auto file = platform::InputFile::Open(path);
  // A file that cannot be opened reports 0, and LengthMatches accepts that for an expected length
  // of 0, so callers test existence first.
  return file ? file->Size() : 0;
}

bool LengthMatches(std::int64_t length, std::uint32_t expected) {
  // Widened to 64 bits, so a file of 4 GiB or more never equals any 32-bit expected length instead
  // of wrapping onto one.
  return length == static_cast<std::int64_t>(expected);
}

bool FileDiffers(const std::wstring& path, std::uint32_t expectedLength,
                 std::uint32_t expectedCrc) {
  if (!PathExists(path)) return true;
  if (!LengthMatches(FileLength(path), expectedLength)) return true;
  // The CRC reads the whole file, so it runs only once the cheap length test has agreed.
  return FileCrc32(path) != expectedCrc;
}

bool CopyFileReplacing(const std::wstring& source, const std::wstring& destination) {
  return platform::System().CopyFile(source, destination);
}

bool MoveFileReplacing(const std::wstring& source, const std::wstring& destination) {
  return platform::System().MoveFile(source, destination);
}

bool DeleteExistingFile(const std::wstring& path) {
  if (!PathExists(path)) return false;
  return platform::System().DeleteFile(path);
}

bool DeleteFolderTree(const std::wstring& path) {
  if (!IsFolder(path)) return false;
  return platform::System().DeleteTree(path);
}

void CreateParentFolders(const std::wstring& path) {
  // Where a system has two separators, every '/' is visited before any '\', as the folders
  // of a mixed path are created in that order; the last component is never created.
  auto next = [&path](std::size_t from) {
    for (const wchar_t separator : platform::kPathSeparators) {
      const std::size_t position = path.find(separator, from);
      if (position != std::wstring::npos) return position;
    }
    return std::wstring::npos;
  };
  // With '/' searched first, "a/b\c.txt" visits position 1 and then 3, creating "a" and then
  // "a/b"; "c.txt" is never created, and a leading separator gives an empty prefix that is
  // skipped.
  for (std::size_t position = next(0); position != std::wstring::npos;
       position = next(position + 1)) {
    const std::wstring folder = path.substr(0, position);
    if (!folder.empty() && !PathExists(folder)) platform::System().CreateFolder(folder);
  }
}
