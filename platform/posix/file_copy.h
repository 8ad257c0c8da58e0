#pragma once
#include <string>

namespace platform {

// Both operations refuse a destination that a Windows copy would refuse to open: one
// without write bits (EACCES) and one that anybody holds or locks, this process included
// (EBUSY); the destination then stays untouched. A destination that is replaced keeps its
// mode, and its owner and group as far as the process may set them.

// Copies source over destination through a temporary file in the destination's folder
// that is flushed and then renamed over it, so the destination is never half-written. A
// new destination gets the mode of new files. Answers 0 or the errno of the failure.
int CopyFileAtomically(const std::string& source, const std::string& destination);

// Moves the regular file source over destination: flushed, then renamed over it, so the
// destination is either untouched or complete. Across file systems it is copied as above
// and then removed. Answers 0 or the errno of the failure; on a failure source stays.
int MoveFileAtomically(const std::string& source, const std::string& destination);

}  // namespace platform
