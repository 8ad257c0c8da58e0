#include "platform/exclusive_file.h"

#include "platform/win32/file_handle_win32.h"
#include "platform/win32/file_identity_win32.h"

namespace platform {

namespace {

// Windows refuses write access to a read-only file; Wine run as root does not, so the
// attribute is looked at here as well, as it is for root on Linux.
bool IsReadOnlyFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  return !GetFileInformationByHandle(file, &info) ||
         (info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
             FILE_ATTRIBUTE_READONLY;
}

}  // namespace

ExclusiveFile::ExclusiveFile(const std::wstring& path) {
  UniqueHandle handle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.Valid()) return;
  if (IsReadOnlyFile(handle.Get())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return;
  }
  const auto identity = IdentityOfHandle(handle.Get());
  if (!identity) return;
  identity_ = *identity;
  file_ = OwnHandle(std::move(handle));
}

}  // namespace platform
