#pragma once
// Owns an icon made at run time; destroys it when let go.
#include <utility>

#include "platform/win32/windows_api.h"

namespace platform {

class WindowIcon {
 public:
  WindowIcon() = default;
  ~WindowIcon() { Reset(); }
  WindowIcon(WindowIcon&& other) noexcept : icon_(std::exchange(other.icon_, nullptr)) {}
  WindowIcon& operator=(WindowIcon&& other) noexcept {
    if (this != &other) {
      Reset();
      icon_ = std::exchange(other.icon_, nullptr);
    }
    return *this;
  }
  WindowIcon(const WindowIcon&) = delete;
  WindowIcon& operator=(const WindowIcon&) = delete;

  // An icon from XPM image data with one character per pixel and #RRGGBB or None colours;
  // none when the data is not of that kind.
  static WindowIcon FromXpm(const char* const* xpm);

  HICON Get() const { return icon_; }

 private:
  explicit WindowIcon(HICON icon) : icon_(icon) {}
  void Reset() {
    if (icon_) DestroyIcon(icon_);
    icon_ = nullptr;
  }

  HICON icon_ = nullptr;
};

}  // namespace platform
