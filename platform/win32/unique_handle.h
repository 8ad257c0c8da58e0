#pragma once
// Owns a Windows handle (a file, a process, a mutex); closes it when let go.
#include <utility>

#include "platform/win32/windows_api.h"

namespace platform {

class UniqueHandle {
 public:
  UniqueHandle() = default;
  // CreateFileW answers INVALID_HANDLE_VALUE on failure, most other calls null; both mean none.
  explicit UniqueHandle(HANDLE handle)
      : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != nullptr; }
  void Reset() {
    // CloseHandle keeps the thread's last error only when it succeeds; a failure of the call
    // being reported must survive the clean-up.
    if (handle_ != nullptr) {
      const DWORD error = GetLastError();
      CloseHandle(handle_);
      SetLastError(error);
    }
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace platform
