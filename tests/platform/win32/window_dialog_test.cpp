// The Win32 dialog, under Wine on a display: the main template's controls exist with the
// progress bar's 32-bit range, posts of the registered message arrive on the dialog's
// thread, a worker's synchronous call runs there, and once the dialog is destroyed its
// channel drops posts and calls and answers false.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/message_registry.h"
#include "platform/win32/window/common_controls.h"
#include "platform/win32/window/template_dialog_win32.h"
#include "platform/win32/window/win32_window_system.h"
#include "resources/dialog_template_102.h"

namespace {

using namespace platform;

// Ends the dialog from a timer tick once the posts and the worker's call queued while it
// started have been handled.
struct ScriptedEvents : DialogEvents {
  void OnInitDialog(DialogWindow& window) override {
    dialog = static_cast<TemplateDialogWin32*>(&window);
    channel = window.Channel();
    window.SetProgressRange32(kProgressBarId, 0, 3'000'000);
    window.ListAppend(kLogListControlId, std::wstring(300, L'W'));
    for (std::uintptr_t code = 1; code <= 3; ++code) channel->Post(message, code, 0);
    worker = std::async(std::launch::async, [this] {
      return channel->CallSync([this] { callThread = std::this_thread::get_id(); });
    });
    window.StartTimer(100);
  }
  void OnCommand(int) override {}
  bool OnCloseRequest() override { return true; }
  void OnTimer() override {
    // Five seconds at most, so that a lost post fails the test instead of hanging it.
    if ((received.size() < 3 || callThread == std::thread::id()) && ++ticks < 50) return;
    progressMaximum = static_cast<int>(
        SendDlgItemMessageW(dialog->Handle(), kProgressBarId, PBM_GETRANGE, FALSE, 0));
    horizontalExtent = static_cast<int>(
        SendDlgItemMessageW(dialog->Handle(), kLogListControlId, LB_GETHORIZONTALEXTENT, 0, 0));
    dialog->EndDialog(7);
  }
  void OnPostedMessage(std::uint32_t posted, std::uintptr_t wParam, std::intptr_t) override {
    if (posted == message) received.push_back(wParam);
  }
  void OnDestroy() override {}

  const std::uint32_t message = RegisterMessageName(L"UPDATER_THREAD_EVENT");
  TemplateDialogWin32* dialog = nullptr;
  std::shared_ptr<DialogChannel> channel;
  std::future<bool> worker;
  std::vector<std::uintptr_t> received;
  std::thread::id callThread;
  int progressMaximum = 0;
  int horizontalExtent = 0;
  int ticks = 0;
};

bool HasDisplay() { return std::getenv("DISPLAY") != nullptr; }

TEST(Win32Dialog, RunsTheMainTemplateAndItsChannelUntilDestroyed) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  ScriptedEvents events;
  const int result = MakeWin32WindowSystem()->RunModal(MainDialogTemplate(), events);

  EXPECT_EQ(result, 7);
  EXPECT_EQ(events.received, (std::vector<std::uintptr_t>{1, 2, 3}));
  EXPECT_TRUE(events.worker.get());
  EXPECT_EQ(events.callThread, std::this_thread::get_id());
  EXPECT_EQ(events.progressMaximum, 3'000'000);
  EXPECT_GT(events.horizontalExtent, 300);
  EXPECT_FALSE(events.channel->Post(events.message, 4, 0));
  EXPECT_FALSE(events.channel->CallSync([] {}));
  EXPECT_FALSE(
      std::async(std::launch::async, [&] { return events.channel->CallSync([] {}); }).get());
}

}  // namespace
