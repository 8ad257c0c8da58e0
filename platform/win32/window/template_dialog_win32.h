#pragma once
// A modal Win32 dialog built from a template in memory, as the window layer's DialogWindow.
// The system's dialog manager runs it: Return clicks the default button, Escape issues
// IDCANCEL, and the close box asks the dialog's events first.
#include <memory>

#include "platform/dialog_template.h"
#include "platform/win32/window/window_dialog_channel.h"
#include "platform/win32/window/window_icon.h"
#include "platform/win32/windows_api.h"
#include "platform/window.h"

namespace platform {

class TemplateDialogWin32 : public DialogWindow {
 public:
  TemplateDialogWin32(const DialogTemplate& dialogTemplate, DialogEvents& events);

  // Creates the dialog and runs it until EndDialog; answers the EndDialog result.
  int Run(HWND owner);
  HWND Handle() const { return window_; }

  void SetTitle(const std::wstring& title) override;
  void SetControlText(int controlId, const std::wstring& text) override;
  void EnableControl(int controlId, bool enabled) override;
  void ListClear(int controlId) override;
  void ListAppend(int controlId, const std::wstring& line) override;
  void SetProgressRange32(int controlId, std::int32_t minimum, std::int32_t maximum) override;
  void SetProgressPosition(int controlId, std::int32_t position) override;
  std::uintptr_t StartTimer(std::uint32_t periodMilliseconds) override;
  void StopTimer(std::uintptr_t handle) override;
  void SetIcon() override;
  void EndDialog(int result) override;
  std::shared_ptr<DialogChannel> Channel() override { return channel_; }

 private:
  static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog(HWND window);
  void OnDestroy();
  INT_PTR Answer(LRESULT result);

  const DialogTemplate& template_;
  DialogEvents& events_;
  HWND window_ = nullptr;
  std::shared_ptr<WindowDialogChannel> channel_;
  WindowIcon icon_;
  std::uintptr_t nextTimer_ = 1;
  int widestLine_ = 0;
};

}  // namespace platform
