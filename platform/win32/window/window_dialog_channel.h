#pragma once
// The channel of a Win32 dialog: posts are window messages posted to it, synchronous calls
// are messages sent to it. Once the dialog is destroyed it answers false.
#include <mutex>
#include <thread>

#include "platform/win32/windows_api.h"
#include "platform/window.h"

namespace platform {

// The message that carries a synchronous call; its LPARAM points to the call.
inline constexpr UINT kCallMessage = WM_APP + 1;

class WindowDialogChannel : public DialogChannel {
 public:
  // Created on the user-interface thread, which it remembers.
  explicit WindowDialogChannel(HWND dialog);

  bool Post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool CallSync(const std::function<void()>& call) override;

  // User-interface thread: the dialog is being destroyed.
  void Close();

 private:
  HWND OpenWindow();

  const std::thread::id uiThread_;
  std::mutex mutex_;
  HWND dialog_;
};

}  // namespace platform
