/*
 * Identifies a path's file by device and inode through stat, which follows symbolic links; nothing
 * when stat fails.
 */
#include <sys/stat.h>

#include "platform/file_identity.h"
#include "platform/path.h"

namespace platform {

std::optional<FileIdentity> IdentityOf(const std::wstring& path) {
  struct stat status {};
  if (::stat(NativePath(path).c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace platform
