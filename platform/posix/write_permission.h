#pragma once
// The read-only attribute of Windows, as this system reads it on POSIX: a file without any
// write permission bit is read-only, for root too. Holds and replacing copies refuse such
// a file alike.
#include <sys/stat.h>

namespace platform {

inline bool HasWritePermission(const struct stat& file) {
  return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

}  // namespace platform
