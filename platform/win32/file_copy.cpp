#include "platform/win32/file_copy.h"

#include "platform/temporary_name.h"
#include "platform/win32/unique_handle.h"

namespace platform {

namespace {

std::uint32_t Failure(DWORD error) {
  SetLastError(error);
  return error;
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// The destination is opened as CopyFileW opens the file it replaces, for writing and
// sharing everything: a read-only file is refused with access denied and a file that
// somebody holds without sharing with a sharing violation, before anything is written.
// The attribute is looked at first, as Wine run as root grants write access regardless.
DWORD ReplaceableError(const std::wstring& destination) {
  const DWORD attributes = GetFileAttributesW(destination.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return ERROR_ACCESS_DENIED;
  }
  const UniqueHandle file(CreateFileW(destination.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Valid()) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

// Puts a file's content on the disk. A read-only file cannot be opened for writing, so its
// attribute is lifted for the flush.
bool Flush(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly && !SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
    return false;
  bool flushed = false;
  {
    const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    flushed = file.Valid() && FlushFileBuffers(file.Get());
  }
  const DWORD error = GetLastError();
  if (readOnly) SetFileAttributesW(path.c_str(), attributes);
  SetLastError(error);
  return flushed;
}

bool MoveOver(const std::wstring& source, const std::wstring& destination) {
  return MoveFileExW(source.c_str(), destination.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH | MOVEFILE_COPY_ALLOWED);
}

// The copy being written beside the destination; removed unless it was moved over it.
class PendingCopy {
 public:
  PendingCopy(const std::wstring& source, const std::wstring& destination) {
    const std::wstring folder = FolderOf(destination);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::wstring name = TemporaryNameIn(folder);
      if (CopyFileW(source.c_str(), name.c_str(), TRUE)) {
        path_ = std::move(name);
        return;
      }
      if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
  }
  ~PendingCopy() {
    if (path_.empty()) return;
    const DWORD error = GetLastError();
    SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path_.c_str());
    SetLastError(error);
  }
  PendingCopy(const PendingCopy&) = delete;
  PendingCopy& operator=(const PendingCopy&) = delete;

  bool Valid() const { return !path_.empty(); }

  bool Commit(const std::wstring& destination) {
    if (!Flush(path_) || !MoveOver(path_, destination)) return false;
    path_.clear();
    return true;
  }

 private:
  std::wstring path_;
};

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::uint32_t CopyFileAtomically(const std::wstring& source, const std::wstring& destination) {
  if (IsFolder(source)) return Failure(ERROR_ACCESS_DENIED);
  if (const DWORD error = ReplaceableError(destination)) return Failure(error);
  PendingCopy pending(source, destination);
  if (!pending.Valid() || !pending.Commit(destination)) return Failure(GetLastError());
  return ERROR_SUCCESS;
}

std::uint32_t MoveFileAtomically(const std::wstring& source, const std::wstring& destination) {
  if (IsFolder(source)) return Failure(ERROR_ACCESS_DENIED);
  if (const DWORD error = ReplaceableError(destination)) return Failure(error);
  if (!Flush(source) || !MoveOver(source, destination)) return Failure(GetLastError());
  return ERROR_SUCCESS;
}

}  // namespace platform
