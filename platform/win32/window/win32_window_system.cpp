#include "platform/win32/window/win32_window_system.h"

#include "platform/win32/window/common_controls.h"

#include "platform/win32/window/template_dialog_win32.h"
#include "platform/win32/windows_api.h"

namespace platform {

namespace {

class Win32WindowSystem : public WindowSystem {
 public:
  // The progress bar's class comes from the common controls.
  void StartToolkit() override {
    if (started_) return;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    started_ = true;
  }

  // A message box is modal for the thread that shows it, so a worker's box leaves the
  // dialog's own thread running.
  void MessageBox(const std::wstring& text, const std::wstring& caption,
                  DialogWindow* owner) override {
    auto* dialog = dynamic_cast<TemplateDialogWin32*>(owner);
    MessageBoxW(dialog ? dialog->Handle() : nullptr, text.c_str(), caption.c_str(), MB_OK);
  }

  // Settings of the toolkit's own have no use here: the system keeps none for a dialog.
  void SetSettingsKey(const std::wstring&) override {}

  int RunModal(const DialogTemplate& dialogTemplate, DialogEvents& events) override {
    StartToolkit();
    TemplateDialogWin32 dialog(dialogTemplate, events);
    return dialog.Run(nullptr);
  }

 private:
  bool started_ = false;
};

}  // namespace

std::unique_ptr<WindowSystem> MakeWin32WindowSystem() {
  return std::make_unique<Win32WindowSystem>();
}

}  // namespace platform
