/*
 * Forwards each kind of worker report to the dialog through the shared channel.
 */
#include "ui/dialog_report.h"

#include <utility>

#include "resources/dialog_template_102.h"

DialogReport::DialogReport(std::uint32_t messageId,
                           std::shared_ptr<platform::DialogChannel> channel,
                           platform::DialogWindow& window)
    : messageId_(messageId), channel_(std::move(channel)), window_(window) {}

void DialogReport::StateChanged(UpdaterState state) {
  // The state travels as the message's first parameter; posting returns at once, without waiting
  // for the dialog.
  channel_->Post(messageId_, static_cast<std::uintptr_t>(state), 0);
}

void DialogReport::LogLine(const std::wstring& line) {
  // The lambda captures line by reference, which holds only because CallSync is a synchronous
  // call.
  channel_->CallSync([&] { window_.ListAppend(kLogListControlId, line); });
}

void DialogReport::StatusText(const std::wstring& text) {
  channel_->CallSync([&] { window_.SetControlText(kStatusTextControlId, text); });
}

void DialogReport::ErrorMessage(const std::wstring& text, const std::wstring& caption) {
  // No owner window is passed, so the box is not tied to the dialog's window.
  platform::Windows().MessageBox(text, caption, nullptr);
}
