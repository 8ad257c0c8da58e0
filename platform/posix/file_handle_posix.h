#pragma once
// A file handle on POSIX: a descriptor.
#include <utility>

#include "platform/file_handle.h"
#include "platform/posix/unique_fd.h"

namespace platform {

class FileHandle {
 public:
  explicit FileHandle(UniqueFd fd) : fd_(std::move(fd)) {}

  int Descriptor() const { return fd_.Get(); }

 private:
  UniqueFd fd_;
};

// Takes ownership of fd; nothing when fd is not valid.
OwnedFileHandle OwnDescriptor(UniqueFd fd);

}  // namespace platform
