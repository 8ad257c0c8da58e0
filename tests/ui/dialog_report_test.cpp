// The worker's report as the main dialog shows it, from a worker thread on the headless
// dialog: each state posted as the registered message with the code in wParam, log lines
// and the status text in the dialog's own controls before the worker goes on, and
// message boxes owned by no window.
#include "ui/dialog_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "engine/updater.h"
#include "platform/headless/headless_dialog.h"
#include "platform/headless/headless_window_system.h"
#include "resources/dialog_template_102.h"

namespace {

struct PostedMessage {
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  bool operator==(const PostedMessage&) const = default;
};

struct PostedMessageLog : platform::DialogEvents {
  void OnInitDialog(platform::DialogWindow&) override {}
  void OnCommand(int) override {}
  bool OnCloseRequest() override { return true; }
  void OnTimer() override {}
  void OnPostedMessage(std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) override {
    received.push_back({message, wParam, lParam});
  }
  void OnDestroy() override {}

  std::vector<PostedMessage> received;
};

TEST(DialogReportTest, WorkerReportsReachTheDialogInOrder) {
  platform::ScopedHeadlessWindows windows;
  PostedMessageLog events;
  platform::HeadlessDialog dialog(MainDialogTemplate(), events);
  dialog.Create();
  const std::uint32_t messageId = CUpdater::Instance().messageId;
  DialogReport report(messageId, dialog.Channel(), dialog);
  std::vector<std::wstring> linesSeenByTheWorker;
  std::wstring statusSeenByTheWorker;
  std::thread worker([&] {
    report.StateChanged(UpdaterState::Started);
    report.LogLine(L"line one");
    linesSeenByTheWorker = dialog.Lines(kLogListControlId);
    report.StatusText(L"status");
    statusSeenByTheWorker = dialog.Text(kStatusTextControlId);
    report.ErrorMessage(L"text", L"caption");
    report.StateChanged(UpdaterState::PrepareFailed);
  });
  // The worker's last report ends its work.
  ASSERT_TRUE(dialog.PumpUntil([&] { return events.received.size() == 2; }));
  const std::thread::id workerThread = worker.get_id();
  worker.join();

  EXPECT_EQ(events.received, (std::vector<PostedMessage>{{messageId, 1, 0}, {messageId, 8, 0}}));
  EXPECT_EQ(linesSeenByTheWorker, std::vector<std::wstring>{L"line one"});
  EXPECT_EQ(statusSeenByTheWorker, L"status");
  const auto boxes = windows->Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"text");
  EXPECT_EQ(boxes[0].caption, L"caption");
  EXPECT_EQ(boxes[0].owner, nullptr);
  EXPECT_EQ(boxes[0].thread, workerThread);
  dialog.Destroy();
}

}  // namespace
