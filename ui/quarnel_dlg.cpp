/*
 * Runs the update dialog. It binds its controls when the window opens, hands the updater a
 * DialogReport, and then shows progress in two ways: it reacts to posted state messages and polls
 * the updater's atomic counters on a 100 ms timer. Install starts the update thread once, and
 * Close and the close box are refused while the updater unpacks or applies.
 */
#include "ui/quarnel_dlg.h"

#include "config/text_sets.h"
#include "engine/updater.h"
#include "resources/dialog_template_102.h"
#include "ui/dialog_report.h"
#include "ui/update_thread.h"

namespace {

constexpr std::uint32_t kRefreshPeriodMilliseconds = 100;

std::uint32_t Read(const std::atomic<std::uint32_t>& value) {
  // Acquire loads are used because the worker thread changes these values while the dialog reads
  // them.
  return value.load(std::memory_order_acquire);
}

UpdaterState ReadState(const CUpdater& updater) {
  return updater.state.load(std::memory_order_acquire);
}

std::int32_t Total(const CUpdater& updater) {
  // The bar spans checking and updating together. With checkTotal 40 and updateTotal 60 the range
  // is 0 to 100, and 15 files updated after all checks shows 55.
  return static_cast<std::int32_t>(Read(updater.checkTotal) + Read(updater.updateTotal));
}

}  // namespace

CQuarnelDlg::CQuarnelDlg(const PatchInfo& patch) : m_patch(patch) {}

int CQuarnelDlg::DoModal() { return platform::Windows().RunModal(MainDialogTemplate(), *this); }

void CQuarnelDlg::DoDataExchange(platform::DialogWindow& window) {
  m_installButton.Bind(window, kInstallButtonId);
  m_closeButton.Bind(window, kCloseButtonId);
  m_logList.Bind(window, kLogListControlId);
  m_progress.Bind(window, kProgressBarId);
}

void CQuarnelDlg::OnInitDialog(platform::DialogWindow& window) {
  // m_window and the bound controls must be set before ApplyTexts, which writes through both. The
  // report is attached only once the window and its channel exist.
  m_window = &window;
  DoDataExchange(window);
  window.SetIcon();
  m_timer = window.StartTimer(kRefreshPeriodMilliseconds);
  CUpdater& updater = CUpdater::Instance();
  updater.AttachDialog(std::make_shared<DialogReport>(updater.messageId, window.Channel(), window));
  ApplyTexts();
}

void CQuarnelDlg::OnCommand(int controlId) {
  if (controlId == kInstallButtonId) OnInstallClicked();
  if (controlId == kCloseButtonId) OnCloseClicked();
}

void CQuarnelDlg::OnTimer() { RefreshProgress(); }

void CQuarnelDlg::OnPostedMessage(std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam) {
  if (message == CUpdater::Instance().messageId) OnUpdaterThreadEvent(wParam, lParam);
}

void CQuarnelDlg::OnDestroy() {
  // From here on the worker's reports go nowhere.
  CUpdater::Instance().DetachDialog();
  if (m_timer != 0) m_window->StopTimer(m_timer);
  m_window = nullptr;
}

void CQuarnelDlg::SetStatusText(const std::wstring& text) {
  m_window->SetControlText(kStatusTextControlId, text);
}

void CQuarnelDlg::ApplyTexts() {
  m_window->SetTitle(QuarnelText(L"Caption") + PackageBaseName(m_patch));
  SetStatusText(QuarnelText(L"TextContent"));
  m_installButton.SetCaption(QuarnelText(L"OKBtn"));
  m_closeButton.SetCaption(QuarnelText(L"CancelBtn"));
  m_logList.ResetContent();
  // The bar runs from 0 to 100 until the Counted state sets the real total.
  m_progress.SetRange(0, 100);
  m_progress.SetPos(0);
}

bool CQuarnelDlg::IsCloseBlocked() {
  const UpdaterState state = ReadState(CUpdater::Instance());
  // Other states, including checking and the ended ones, let the dialog close.
  if (state != UpdaterState::Unpacking && state != UpdaterState::Applying) return false;
  platform::Windows().MessageBox(LauncherText(L"WarningForClosing"), LauncherText(L"Note"),
                                 m_window);
  return true;
}

void CQuarnelDlg::OnCloseClicked() {
  if (IsCloseBlocked()) return;
  OnCancel();
}

// The close box: refused like the Close button; when not refused the dialog ends as if
// Close had been pressed.
bool CQuarnelDlg::OnCloseRequest() { return !IsCloseBlocked(); }

void CQuarnelDlg::OnCancel() { m_window->EndDialog(platform::kIdCancel); }

void CQuarnelDlg::ShowEnded(const std::wstring& statusText) {
  m_installButton.Enable(false);
  m_closeButton.Enable(true);
  SetStatusText(statusText);
}

std::intptr_t CQuarnelDlg::OnUpdaterThreadEvent(std::uintptr_t wParam, std::intptr_t) {
  // Codes outside the table do nothing, also those too wide to be a state.
  if (wParam > static_cast<std::uintptr_t>(UpdaterState::PrepareFailed)) return 0;
  const CUpdater& updater = CUpdater::Instance();
  switch (static_cast<UpdaterState>(wParam)) {
    // Started disables Close as well; ShowEnded enables it again after success or failure.
    case UpdaterState::Started:
      m_installButton.Enable(false);
      m_closeButton.Enable(false);
      m_progress.SetPos(0);
      break;
    case UpdaterState::Unpacking:
      SetStatusText(LauncherText(L"DecompressUpdatePack"));
      break;
    case UpdaterState::Counted:
      m_progress.SetRange32(0, Total(updater));
      break;
    case UpdaterState::Succeeded:
      // Success fills the bar to the total even when the last timer tick showed less.
      m_progress.SetPos(Total(updater));
      ShowEnded(LauncherText(L"UpdateSuccessfully"));
      break;
    case UpdaterState::FileStepFailed:
    case UpdaterState::PrepareFailed:
      ShowEnded(LauncherText(L"UpdateFailedPleaseRetry"));
      break;
    default:
      break;
  }
  return 0;
}

void CQuarnelDlg::RefreshProgress() {
  const CUpdater& updater = CUpdater::Instance();
  switch (ReadState(updater)) {
    // Only checking and applying move the bar, and in Applying it continues from the checked
    // count, matching Total.
    case UpdaterState::Checking:
      SetStatusText(FormatText(QuarnelText(L"Installing_Check"), Read(updater.checkedCount),
                               Read(updater.checkTotal)));
      m_progress.SetPos(static_cast<std::int32_t>(Read(updater.checkedCount)));
      break;
    case UpdaterState::Applying:
      SetStatusText(FormatText(QuarnelText(L"Installing_Update"), Read(updater.updatedCount),
                               Read(updater.updateTotal)));
      m_progress.SetPos(
          static_cast<std::int32_t>(Read(updater.checkedCount) + Read(updater.updatedCount)));
      break;
    default:
      break;
  }
}

void CQuarnelDlg::OnInstallClicked() {
  // Clicks after the first, before its Started report disables Install, are ignored.
  if (m_updateLaunched->exchange(true)) return;
  // When the thread cannot be started, the flag is cleared again so a later click can retry, and
  // the user is told.
  if (StartUpdateThread(CUpdater::Instance(), m_patch, m_updateLaunched)) return;
  m_updateLaunched->store(false);
  platform::Windows().MessageBox(LauncherText(L"UpdateFailedPleaseRetry"), LauncherText(L"Note"),
                                 m_window);
}
