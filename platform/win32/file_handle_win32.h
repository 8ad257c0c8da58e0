#pragma once
// A file handle on Windows: a HANDLE.
#include <utility>

#include "platform/file_handle.h"
#include "platform/win32/unique_handle.h"

namespace platform {

class FileHandle {
 public:
  explicit FileHandle(UniqueHandle handle) : handle_(std::move(handle)) {}

  HANDLE Handle() const { return handle_.Get(); }

 private:
  UniqueHandle handle_;
};

// Takes ownership of handle; nothing when handle is not valid.
OwnedFileHandle OwnHandle(UniqueHandle handle);

}  // namespace platform
