#pragma once
// What the update worker tells the user, in its own terms; whoever shows it (the dialog)
// implements it. Every call comes on the worker thread.
#include <string>

#include "engine/updater_state.h"

class UpdateReport {
 public:
  virtual ~UpdateReport() = default;

  // The progress record has entered state. Returns at once: the reports are queued and
  // arrive in order.
  virtual void StateChanged(UpdaterState state) = 0;
  // A new last line of the log; returns once it is shown.
  virtual void LogLine(const std::wstring& line) = 0;
  // Replaces the status text; returns once it is shown.
  virtual void StatusText(const std::wstring& text) = 0;
  // An error message with its caption, modal for the worker alone and owned by no
  // window, so the dialog keeps running; returns when the user has dismissed it.
  virtual void ErrorMessage(const std::wstring& text, const std::wstring& caption) = 0;
};
