#pragma once
// The worker's report as the main dialog shows it: state changes are posted to the dialog
// as the registered message, log lines and the status text are synchronous calls that
// the user-interface thread carries out, and error messages are boxes of the worker's own.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/update_report.h"
#include "platform/window.h"

class DialogReport : public UpdateReport {
 public:
  // window is reached only inside calls that channel runs on the user-interface thread,
  // and the channel drops them once the dialog is gone.
  DialogReport(std::uint32_t messageId, std::shared_ptr<platform::DialogChannel> channel,
               platform::DialogWindow& window);

  void StateChanged(UpdaterState state) override;
  void LogLine(const std::wstring& line) override;
  void StatusText(const std::wstring& text) override;
  void ErrorMessage(const std::wstring& text, const std::wstring& caption) override;

 private:
  const std::uint32_t messageId_;
  const std::shared_ptr<platform::DialogChannel> channel_;
  platform::DialogWindow& window_;
};
