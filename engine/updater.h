#pragma once
// The update worker and the progress record it shares with the dialog. The worker alone
// writes the state and the counters; the dialog reads them on its timer. Everything else
// the worker tells the user goes through the report the dialog attaches.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "config/patch_info.h"
#include "engine/update_report.h"
#include "engine/updater_state.h"

class CUpdater {
 public:
  static CUpdater& Instance();

  // The whole update, on the worker thread.
  void run(const PatchInfo& patch);

  // Stores the state, then reports it to the dialog (if any).
  void Notify(UpdaterState state);
  // Appends a line to the dialog's log list; waits until the dialog has done it.
  void AddLogLine(const std::wstring& line);
  // Sets the dialog's status text; waits until the dialog has done it.
  void SetStatusText(const std::wstring& text);
  // The worker's own message box; returns when it is dismissed.
  void ShowMessage(const std::wstring& text, const std::wstring& caption);

  // The dialog attaches its report when it opens and detaches it when it is destroyed;
  // with none attached the worker only writes the record.
  void AttachDialog(std::shared_ptr<UpdateReport> dialog);
  void DetachDialog();

  // The registered message "UPDATER_THREAD_EVENT" that carries the state reports.
  std::uint32_t messageId = 0;
  // Counters are stored before the state (release), so a reader that sees a state
  // (acquire) sees the counters that went with it.
  std::atomic<UpdaterState> state{UpdaterState::Idle};
  std::atomic<std::uint32_t> checkedCount{0};
  std::atomic<std::uint32_t> checkTotal{0};
  std::atomic<std::uint32_t> updatedCount{0};
  std::atomic<std::uint32_t> updateTotal{0};

 private:
  CUpdater();

  std::atomic<std::shared_ptr<UpdateReport>> dialog_;
};
