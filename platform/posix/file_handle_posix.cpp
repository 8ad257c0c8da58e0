/*
 * Wraps a valid descriptor in a heap FileHandle that OwnedFileHandle's closer deletes, closing the
 * descriptor with it.
 */
#include "platform/posix/file_handle_posix.h"

#include <memory>
#include <utility>

namespace platform {

void FileHandleCloser::operator()(FileHandle* handle) const {
  std::default_delete<FileHandle>()(handle);
}

OwnedFileHandle OwnDescriptor(UniqueFd fd) {
  if (!fd.Valid()) return nullptr;
  return OwnedFileHandle(std::make_unique<FileHandle>(std::move(fd)).release());
}

}  // namespace platform
