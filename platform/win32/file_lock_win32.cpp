#include "platform/file_lock.h"

#include <string>

#include "platform/file_identity.h"
#include "platform/win32/file_handle_win32.h"

namespace platform {

namespace {

// One name per file, whatever path leads to it; Local: the user's session.
std::wstring LockName(const FileIdentity& identity) {
  return L"Local\\quarnel-lock-" + std::to_wstring(identity.device) + L"-" +
         std::to_wstring(identity.number);
}

}  // namespace

FileLock::FileLock(const std::wstring& path) {
  const auto identity = IdentityOf(path);
  if (!identity) return;
  UniqueHandle mutex(CreateMutexW(nullptr, FALSE, LockName(*identity).c_str()));
  // A mutex of that name that exists already is somebody else's lock, in this process or another.
  if (mutex.Valid() && GetLastError() != ERROR_ALREADY_EXISTS) file_ = OwnHandle(std::move(mutex));
}

}  // namespace platform
