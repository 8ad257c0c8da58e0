#pragma once
// An advisory lock on an existing file or folder for as long as the object lives: whoever
// asks for the same lock (another process, another object in this one) is refused, while
// plain readers and writers are not hindered. A flock on POSIX; on Windows a named mutex
// of the file's identity, since no share mode of a folder refuses a second locker without
// also refusing either listings or renames into the folder.
#include <string>

#include "platform/file_handle.h"

namespace platform {

class FileLock {
 public:
  // Tries to take the lock; IsLocked tells whether it worked (false too for a missing path).
  explicit FileLock(const std::wstring& path);

  bool IsLocked() const { return file_ != nullptr; }

 private:
  OwnedFileHandle file_;
};

}  // namespace platform
