#include "platform/win32/window/window_dialog_channel.h"

namespace platform {

WindowDialogChannel::WindowDialogChannel(HWND dialog)
    : uiThread_(std::this_thread::get_id()), dialog_(dialog) {}

HWND WindowDialogChannel::OpenWindow() {
  std::lock_guard lock(mutex_);
  return dialog_;
}

bool WindowDialogChannel::Post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  // Held across the post so that Close cannot slip between the check and the post.
  std::lock_guard lock(mutex_);
  return dialog_ != nullptr && PostMessageW(dialog_, message, wParam, lParam);
}

bool WindowDialogChannel::CallSync(const std::function<void()>& call) {
  if (std::this_thread::get_id() == uiThread_) {
    if (!OpenWindow()) return false;
    call();
    return true;
  }
  // Sent without the lock: the interface thread takes it in Close while this waits. A window
  // destroyed meanwhile answers 0, as does one that no longer exists.
  const HWND dialog = OpenWindow();
  return dialog != nullptr &&
         SendMessageW(dialog, kCallMessage, 0, reinterpret_cast<LPARAM>(&call)) != 0;
}

void WindowDialogChannel::Close() {
  std::lock_guard lock(mutex_);
  dialog_ = nullptr;
}

}  // namespace platform
