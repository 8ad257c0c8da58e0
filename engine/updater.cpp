/*
 * Notify first stores the state in the record. After that, every report goes to whichever dialog
 * report is attached at that moment, and with none attached a call does nothing more.
 */
#include "engine/updater.h"

#include <utility>

#include "platform/message_registry.h"

CUpdater& CUpdater::Instance() {
  static CUpdater instance;
  return instance;
}

CUpdater::CUpdater() : messageId(platform::RegisterMessageName(L"UPDATER_THREAD_EVENT")) {}

void CUpdater::Notify(UpdaterState newState) {
  state.store(newState, std::memory_order_release);
  // The loaded shared_ptr keeps the report alive for this call even if the dialog detaches
  // meanwhile.
  if (const auto dialog = dialog_.load()) dialog->StateChanged(newState);
}

void CUpdater::AddLogLine(const std::wstring& line) {
  if (const auto dialog = dialog_.load()) dialog->LogLine(line);
}

void CUpdater::SetStatusText(const std::wstring& text) {
  if (const auto dialog = dialog_.load()) dialog->StatusText(text);
}

void CUpdater::ShowMessage(const std::wstring& text, const std::wstring& caption) {
  if (const auto dialog = dialog_.load()) dialog->ErrorMessage(text, caption);
}

void CUpdater::AttachDialog(std::shared_ptr<UpdateReport> dialog) {
  dialog_.store(std::move(dialog));
}

void CUpdater::DetachDialog() { dialog_.store(nullptr); }
