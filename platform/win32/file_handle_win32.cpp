/*
 * Puts a valid UniqueHandle into a heap FileHandle owned by OwnedFileHandle, whose closer deletes
 * it; an invalid handle gives null.
 */
#include "platform/win32/file_handle_win32.h"

#include <memory>
#include <utility>

namespace platform {

void FileHandleCloser::operator()(FileHandle* handle) const {
  std::default_delete<FileHandle>()(handle);
}

OwnedFileHandle OwnHandle(UniqueHandle handle) {
  if (!handle.Valid()) return nullptr;
  return OwnedFileHandle(std::make_unique<FileHandle>(std::move(handle)).release());
}

}  // namespace platform
