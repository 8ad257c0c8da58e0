#pragma once
// Replacing copies and moves on Windows that are atomic as on Linux: the new content is
// written beside the destination under a name of its own, flushed, and then moved over
// the destination with write-through, so the destination is either untouched or complete.
// Both answer 0 or the Windows error code of the failure (also left as the last error).
#include <cstdint>
#include <string>

namespace platform {

std::uint32_t CopyFileAtomically(const std::wstring& source, const std::wstring& destination);
// On a failure source stays.
std::uint32_t MoveFileAtomically(const std::wstring& source, const std::wstring& destination);

}  // namespace platform
