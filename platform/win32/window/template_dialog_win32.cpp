/*
 * Runs a modal dialog built by BuildMemoryDialogTemplate and forwards its messages to a
 * DialogEvents object. Run passes this object's address through DialogBoxIndirectParamW.
 * DialogProcedure stores it in the window's user slot at WM_INITDIALOG and routes every later
 * message to OnMessage. OnInitDialog creates the WindowDialogChannel that other threads use, and
 * OnDestroy closes it, stops the timers and clears the slot, so messages after destruction reach
 * no object. The DialogWindow methods act on the window saved at initialisation.
 */
#include "platform/win32/window/template_dialog_win32.h"

#include "platform/win32/window/common_controls.h"

#include <algorithm>
#include <functional>

#include "platform/win32/window/memory_dialog_template.h"

namespace platform {

namespace {

// Registered messages (RegisterWindowMessageW) are the posted reports.
bool IsRegisteredMessage(UINT message) { return message >= 0xC000 && message <= 0xFFFF; }

// Width of a line in the list's own font, in pixels.
int LineWidth(HWND list, const std::wstring& line) {
  // Takes the list's device context for measuring; without one the width counts as 0, so
  // ListAppend leaves the horizontal extent unchanged.
  HDC context = GetDC(list);
  if (!context) return 0;
  // The list's font is selected so that the extent matches how the line is drawn; the previous
  // object is selected back before the context is released.
  const HGDIOBJ previous =
      SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(context, line.c_str(), static_cast<int>(line.size()), &size);
  SelectObject(context, previous);
  ReleaseDC(list, context);
  // Room for the item's margins either side.
  return size.cx + 2 * GetSystemMetrics(SM_CXEDGE);
}

}  // namespace

// Only references are kept, so the template and the events must outlive the dialog.
TemplateDialogWin32::TemplateDialogWin32(const DialogTemplate& dialogTemplate, DialogEvents& events)
    : template_(dialogTemplate), events_(events) {}

int TemplateDialogWin32::Run(HWND owner) {
  // records stays alive for the whole modal call below, which reads the template from it.
  const std::vector<DWORD> records = BuildMemoryDialogTemplate(template_);
  const INT_PTR result = DialogBoxIndirectParamW(
      GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(records.data()), owner,
      &TemplateDialogWin32::DialogProcedure, reinterpret_cast<LPARAM>(this));
  // -1 means the dialog could not be created, and that is answered as 0.
  return result == -1 ? 0 : static_cast<int>(result);
}

INT_PTR CALLBACK TemplateDialogWin32::DialogProcedure(HWND window, UINT message, WPARAM wParam,
                                                      LPARAM lParam) {
  // Here lParam is the this pointer from Run. Messages that arrive before WM_INITDIALOG find no
  // pointer stored yet and get FALSE, the default handling.
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    reinterpret_cast<TemplateDialogWin32*>(lParam)->OnInitDialog(window);
    // The focus stays where OnInitDialog left it (the default button).
    return FALSE;
  }
  auto* dialog = reinterpret_cast<TemplateDialogWin32*>(GetWindowLongPtrW(window, DWLP_USER));
  return dialog ? dialog->OnMessage(message, wParam, lParam) : FALSE;
}

void TemplateDialogWin32::OnInitDialog(HWND window) {
  window_ = window;
  // The channel is made here, on the thread running the modal loop, which it records as the
  // interface thread.
  channel_ = std::make_shared<WindowDialogChannel>(window);
  // DM_GETDEFID gives the default button's id in its low word; the focus moves only if a control
  // with that id is found.
  if (HWND defaultButton = GetDlgItem(window, LOWORD(SendMessageW(window, DM_GETDEFID, 0, 0))))
    SetFocus(defaultButton);
  events_.OnInitDialog(*this);
}

INT_PTR TemplateDialogWin32::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Clicks, Return and Escape; other notifications are not the events' business.
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      events_.OnCommand(LOWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      // WM_CLOSE is always answered as handled, so when the events refuse, the dialog stays open.
      if (events_.OnCloseRequest()) EndDialog(kIdCancel);
      return TRUE;
    case WM_TIMER:
      events_.OnTimer();
      return TRUE;
    case kCallMessage:
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      // Answering 1 makes the sender's SendMessageW return nonzero, which CallSync reports as
      // success.
      return Answer(1);
    case WM_DESTROY:
      OnDestroy();
      return TRUE;
    default:
      // Only messages in the registered range are passed on; anything else gets the default
      // handling.
      if (!IsRegisteredMessage(message)) return FALSE;
      events_.OnPostedMessage(message, wParam, lParam);
      return TRUE;
  }
}

// A dialog procedure returns a message's result through the window, not as its return value.
INT_PTR TemplateDialogWin32::Answer(LRESULT result) {
  SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
  return TRUE;
}

void TemplateDialogWin32::OnDestroy() {
  // The channel is closed first, so posts and calls from other threads fail from here on instead
  // of reaching a window being destroyed.
  channel_->Close();
  // This kills every id StartTimer handed out, whether stopped or not; the ids run from 1 to
  // nextTimer_ minus one.
  for (std::uintptr_t timer = 1; timer < nextTimer_; ++timer) KillTimer(window_, timer);
  events_.OnDestroy();
  // Clearing the slot stops DialogProcedure from reaching this object for the messages that still
  // follow.
  SetWindowLongPtrW(window_, DWLP_USER, 0);
}

void TemplateDialogWin32::SetTitle(const std::wstring& title) {
  SetWindowTextW(window_, title.c_str());
}

void TemplateDialogWin32::SetControlText(int controlId, const std::wstring& text) {
  SetDlgItemTextW(window_, controlId, text.c_str());
}

void TemplateDialogWin32::EnableControl(int controlId, bool enabled) {
  HWND control = GetDlgItem(window_, controlId);
  if (!control) return;
  // A disabled control loses the focus, and with it the keys the dialog acts on.
  if (!enabled && GetFocus() == control) SendMessageW(window_, WM_NEXTDLGCTL, 0, FALSE);
  EnableWindow(control, enabled);
}

void TemplateDialogWin32::ListClear(int controlId) {
  SendDlgItemMessageW(window_, controlId, LB_RESETCONTENT, 0, 0);
  // The extent is reset along with the lines, so it can shrink when shorter lines are added next.
  widestLine_ = 0;
  SendDlgItemMessageW(window_, controlId, LB_SETHORIZONTALEXTENT, 0, 0);
}

// The horizontal scroll reaches the end of the widest line.
void TemplateDialogWin32::ListAppend(int controlId, const std::wstring& line) {
  HWND list = GetDlgItem(window_, controlId);
  if (!list) return;
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  const int width = LineWidth(list, line);
  // The extent only grows; a line no wider than the widest so far leaves it as it is.
  if (width <= widestLine_) return;
  widestLine_ = width;
  SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
}

void TemplateDialogWin32::SetProgressRange32(int controlId, std::int32_t minimum,
                                             std::int32_t maximum) {
  // PBM_SETRANGE32 takes the low limit in wParam and the high limit in lParam.
  SendDlgItemMessageW(window_, controlId, PBM_SETRANGE32, static_cast<WPARAM>(minimum),
                      static_cast<LPARAM>(maximum));
}

void TemplateDialogWin32::SetProgressPosition(int controlId, std::int32_t position) {
  SendDlgItemMessageW(window_, controlId, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

std::uintptr_t TemplateDialogWin32::StartTimer(std::uint32_t periodMilliseconds) {
  // Ids start at 1 and only increase, so a handle is never 0 and no id is handed out twice within
  // one dialog.
  const std::uintptr_t timer = nextTimer_++;
  SetTimer(window_, timer, periodMilliseconds, nullptr);
  return timer;
}

void TemplateDialogWin32::StopTimer(std::uintptr_t handle) { KillTimer(window_, handle); }

void TemplateDialogWin32::SetIcon() {
  if (!template_.icon) return;
  // The icon is kept in icon_ so it stays alive while the window shows it; data that FromXpm
  // rejects leaves the window without an icon.
  icon_ = WindowIcon::FromXpm(template_.icon);
  if (!icon_.Get()) return;
  // The same icon serves both the large and the small icon slot.
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.Get()));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.Get()));
}

// Calls the system's EndDialog, which ends the modal loop and makes Run return result.
void TemplateDialogWin32::EndDialog(int result) { ::EndDialog(window_, result); }

}  // namespace platform
