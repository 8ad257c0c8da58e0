#pragma once
// An open file of the operating system, closed when its owner lets go. What it is made of
// (a descriptor, a handle) is known only to the platform's implementation, so that classes
// which hold open files keep system types out of their headers.
#include <memory>

namespace platform {

class FileHandle;

struct FileHandleCloser {
  void operator()(FileHandle* handle) const;
};

using OwnedFileHandle = std::unique_ptr<FileHandle, FileHandleCloser>;

}  // namespace platform
