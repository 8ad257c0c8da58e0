#include "platform/exclusive_file.h"

#include "platform/win32/file_handle_win32.h"
#include "platform/win32/file_identity_win32.h"

namespace platform {

ExclusiveFile::ExclusiveFile(const std::wstring& path) {
  UniqueHandle handle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.Valid()) return;
  const auto identity = IdentityOfHandle(handle.Get());
  if (!identity) return;
  identity_ = *identity;
  file_ = OwnHandle(std::move(handle));
}

}  // namespace platform
