#pragma once
#include <optional>

#include "platform/file_identity.h"
#include "platform/win32/windows_api.h"

namespace platform {

// The volume serial number and file index of an open file or folder.
std::optional<FileIdentity> IdentityOfHandle(HANDLE handle);

}  // namespace platform
