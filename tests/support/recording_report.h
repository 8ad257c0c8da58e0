#pragma once
// The worker's report, recorded for runs on the test's own thread: each state with the
// counters of that moment, the log, the status texts and the message boxes, in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/update_report.h"
#include "engine/updater.h"

namespace engine_testing {

using enum UpdaterState;

struct Report {
  UpdaterState code;
  std::uint32_t checked;
  std::uint32_t updated;
  bool operator==(const Report&) const = default;
};

class RecordingReport : public UpdateReport {
 public:
  void StateChanged(UpdaterState state) override {
    const CUpdater& updater = CUpdater::Instance();
    EXPECT_EQ(updater.state.load(), state);
    reports.push_back({state, updater.checkedCount.load(), updater.updatedCount.load()});
  }
  void LogLine(const std::wstring& line) override { log.push_back(line); }
  void StatusText(const std::wstring& text) override { statusTexts.push_back(text); }
  // Dismissed at once, as if OK was pressed.
  void ErrorMessage(const std::wstring& text, const std::wstring& caption) override {
    boxes.push_back({text, caption});
  }

  std::vector<UpdaterState> Codes() const {
    std::vector<UpdaterState> codes;
    for (const Report& report : reports) codes.push_back(report.code);
    return codes;
  }

  std::vector<Report> reports;
  std::vector<std::wstring> statusTexts;
  std::vector<std::wstring> log;
  struct MessageBox {
    std::wstring text;
    std::wstring caption;
  };
  std::vector<MessageBox> boxes;
};

}  // namespace engine_testing
