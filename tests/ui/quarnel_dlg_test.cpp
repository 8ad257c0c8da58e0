// The main dialog's logic on the headless window system: texts, enabled states per
// period, progress, the worker's state messages and the close rule. The test thread is
// both the user-interface thread and, through CUpdater's reports, the worker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/launcher_config.h"
#include "config/quarnel_config.h"
#include "engine/updater.h"
#include "platform/headless/headless_window_system.h"
#include "resources/dialog_template_102.h"
#include "ui/quarnel_dlg.h"

namespace {

using enum UpdaterState;
using platform::HeadlessDialog;

// Each test starts from texts set in both config trees and an Idle progress record. windows
// provides the headless window system, and patch describes the dialog's patch.
class QuarnelDlgTest : public testing::Test {
 protected:
  QuarnelDlgTest() {
    SetQuarnelText(L"Caption", L"Vostrand 手动更新 ");
    SetQuarnelText(L"TextContent", L"准备安装");
    SetQuarnelText(L"OKBtn", L"安装");
    SetQuarnelText(L"CancelBtn", L"关闭");
    // %1% receives the count done and %2% the total, so 7 checked of 10 reads "checking 7 of 10".
    SetQuarnelText(L"Installing_Check", L"checking %1% of %2%");
    SetQuarnelText(L"Installing_Update", L"updating %1% of %2%");
    // Each launcher text is its own key with "launcher " in front, so an expected text such as
    // "launcher WarningForClosing" shows which key the dialog looked up.
    for (const wchar_t* key : {L"DecompressUpdatePack", L"UpdateSuccessfully",
                               L"UpdateFailedPleaseRetry", L"WarningForClosing", L"Note"})
      LauncherConfig::Instance().tree.put(std::wstring(L"Launcher.TextSet.") + key,
                                          std::wstring(L"launcher ") + key);
    // CUpdater's record is shared by all tests, so it is reset here; otherwise a state left by an
    // earlier test would carry into this one.
    SetProgress(Idle, 0, 0);
  }

  static void SetQuarnelText(const std::wstring& key, const std::wstring& text) {
    QuarnelConfig().put(L"Quarnel.TextSet." + key, text);
  }

  // The shared progress record as the worker leaves it.
  static void SetProgress(UpdaterState state, std::uint32_t checked, std::uint32_t updated,
                          std::uint32_t total = 10) {
    // Both totals get the same value; the tests expect a range of their sum, 10 + 10 = 20, and a
    // position of checked plus updated, 10 + 4 = 14.
    CUpdater& updater = CUpdater::Instance();
    updater.checkedCount = checked;
    updater.updatedCount = updated;
    updater.checkTotal = total;
    updater.updateTotal = total;
    updater.state = state;
  }

  // A state report as the worker makes it, handled by the dialog's loop.
  static void ReportState(HeadlessDialog& dialog, UpdaterState state) {
    // Pump lets the dialog's loop handle the report before the caller's expectations run.
    CUpdater::Instance().Notify(state);
    dialog.Pump();
  }

  // Opens the dialog, lets driver act, and answers how the dialog ended.
  int Run(const std::function<void(HeadlessDialog&)>& driver) {
    // The driver runs once the dialog is open, inside its modal loop; DoModal's result is what the
    // close test compares with kIdCancel.
    windows->SetDialogDriver(driver);
    CQuarnelDlg dialog(patch);
    return dialog.DoModal();
  }

  platform::ScopedHeadlessWindows windows;
  // A complete patch; a test that clears Crc expects the title without versions.
  PatchInfo patch{L"1.0.0.1", L"1.0.0.2", 1234, 5678};
};

// Before any Counted report the range is 0 to 100, and the timer period is 100.
TEST_F(QuarnelDlgTest, OpensWithConfiguredTextsAndAnEmptyProgress) {
  Run([](HeadlessDialog& dialog) {
    EXPECT_EQ(dialog.Title(), L"Vostrand 手动更新 1.0.0.1-1.0.0.2");
    EXPECT_EQ(dialog.Text(kStatusTextControlId), L"准备安装");
    EXPECT_EQ(dialog.Text(kInstallButtonId), L"安装");
    EXPECT_EQ(dialog.Text(kCloseButtonId), L"关闭");
    EXPECT_TRUE(dialog.Lines(kLogListControlId).empty());
    EXPECT_EQ(dialog.ProgressMinimum(kProgressBarId), 0);
    EXPECT_EQ(dialog.ProgressMaximum(kProgressBarId), 100);
    EXPECT_EQ(dialog.ProgressPosition(kProgressBarId), 0);
    EXPECT_EQ(dialog.TimerPeriod(), 100u);
    EXPECT_TRUE(dialog.HasIcon());
    EXPECT_TRUE(dialog.IsEnabled(kInstallButtonId));
    EXPECT_TRUE(dialog.IsEnabled(kCloseButtonId));
  });
}

TEST_F(QuarnelDlgTest, IncompletePatchGivesTheCaptionAlone) {
  patch.Crc = 0;
  Run([](HeadlessDialog& dialog) { EXPECT_EQ(dialog.Title(), L"Vostrand 手动更新 "); });
}

TEST_F(QuarnelDlgTest, SuccessfulRunMovesThroughEveryPeriod) {
  Run([](HeadlessDialog& dialog) {
    SetProgress(Idle, 0, 0);
    ReportState(dialog, Started);
    EXPECT_FALSE(dialog.IsEnabled(kInstallButtonId));
    EXPECT_FALSE(dialog.IsEnabled(kCloseButtonId));
    EXPECT_EQ(dialog.ProgressPosition(kProgressBarId), 0);

    ReportState(dialog, Unpacking);
    EXPECT_EQ(dialog.Text(kStatusTextControlId), L"launcher DecompressUpdatePack");

    // Counted sets the maximum to checkTotal + updateTotal = 20.
    ReportState(dialog, Counted);
    EXPECT_EQ(dialog.ProgressMaximum(kProgressBarId), 20);

    ReportState(dialog, Checking);
    // The report only changes the period; Tick reads the counts from the record, so the position
    // is the checked count, 7.
    SetProgress(Checking, 7, 0);
    dialog.Tick();
    EXPECT_EQ(dialog.Text(kStatusTextControlId), L"checking 7 of 10");
    EXPECT_EQ(dialog.ProgressPosition(kProgressBarId), 7);

    ReportState(dialog, Applying);
    SetProgress(Applying, 10, 4);
    dialog.Tick();
    EXPECT_EQ(dialog.Text(kStatusTextControlId), L"updating 4 of 10");
    // In the Applying period the position is checked plus updated, 10 + 4 = 14.
    EXPECT_EQ(dialog.ProgressPosition(kProgressBarId), 14);
    EXPECT_FALSE(dialog.IsEnabled(kCloseButtonId));

    // The record shows Succeeded with full counts before the report arrives, so handling the
    // report shows the position at the maximum, 20.
    SetProgress(Succeeded, 10, 10);
    ReportState(dialog, Succeeded);
    EXPECT_FALSE(dialog.IsEnabled(kInstallButtonId));
    EXPECT_TRUE(dialog.IsEnabled(kCloseButtonId));
    EXPECT_EQ(dialog.ProgressPosition(kProgressBarId), 20);
    EXPECT_EQ(dialog.Text(kStatusTextControlId), L"launcher UpdateSuccessfully");
  });
}

TEST_F(QuarnelDlgTest, FailureLeavesOnlyCloseAndKeepsThePosition) {
  for (UpdaterState failure : {FileStepFailed, PrepareFailed}) {
    Run([failure](HeadlessDialog& dialog) {
      ReportState(dialog, Started);
      ReportState(dialog, Counted);
      SetProgress(Checking, 2, 0);
      dialog.Tick();
      // The record says 3 checked and a Tick follows the failure, yet the expected position stays
      // at 2: after a failure, ticks no longer move the bar.
      SetProgress(failure, 3, 0);
      ReportState(dialog, failure);
      dialog.Tick();
      EXPECT_FALSE(dialog.IsEnabled(kInstallButtonId));
      EXPECT_TRUE(dialog.IsEnabled(kCloseButtonId));
      EXPECT_EQ(dialog.ProgressPosition(kProgressBarId), 2);
      EXPECT_EQ(dialog.Text(kStatusTextControlId), L"launcher UpdateFailedPleaseRetry");
    });
  }
}

TEST_F(QuarnelDlgTest, CodesOutsideTheTableAndThoseOnlyForTheTimerChangeNothing) {
  Run([](HeadlessDialog& dialog) {
    // Nonzero counts, so any code that moved the bar would show a position other than 0.
    SetProgress(Idle, 5, 5);
    // The last one would read as Succeeded if it were cut to the state's 32 bits.
    for (const std::uintptr_t code : {std::uintptr_t{0}, std::uintptr_t{4}, std::uintptr_t{5},
                                      std::uintptr_t{9}, (std::uintptr_t{1} << 32) + 6}) {
      // Posting straight on the channel with the updater's message id sends codes that Notify
      // would never produce.
      dialog.Channel()->Post(CUpdater::Instance().messageId, code, 0);
      dialog.Pump();
      EXPECT_TRUE(dialog.IsEnabled(kInstallButtonId)) << code;
      EXPECT_TRUE(dialog.IsEnabled(kCloseButtonId)) << code;
      EXPECT_EQ(dialog.Text(kStatusTextControlId), L"准备安装") << code;
      EXPECT_EQ(dialog.ProgressMaximum(kProgressBarId), 100) << code;
      EXPECT_EQ(dialog.ProgressPosition(kProgressBarId), 0) << code;
    }
  });
}

// For each pattern that lacks exactly %1% and %2%, the status is empty while the position still
// follows the checked count, 6.
TEST_F(QuarnelDlgTest, BadCountPatternsGiveAnEmptyStatusWhileThePositionMoves) {
  for (const wchar_t* pattern : {L"no placeholders", L"%1% %2% %3%", L"%1% of %"}) {
    SetQuarnelText(L"Installing_Check", pattern);
    Run([pattern](HeadlessDialog& dialog) {
      ReportState(dialog, Counted);
      SetProgress(Checking, 6, 0);
      dialog.Tick();
      EXPECT_EQ(dialog.Text(kStatusTextControlId), L"") << pattern;
      EXPECT_EQ(dialog.ProgressPosition(kProgressBarId), 6) << pattern;
    });
  }
}

// With totals of 0 the range is 0 to 0, the status reads "checking 0 of 0", and success leaves the
// position at 0.
TEST_F(QuarnelDlgTest, EmptyIndexGivesAnEmptyRangeAndZeroCounts) {
  Run([](HeadlessDialog& dialog) {
    SetProgress(Counted, 0, 0, 0);
    ReportState(dialog, Counted);
    EXPECT_EQ(dialog.ProgressMaximum(kProgressBarId), 0);
    SetProgress(Checking, 0, 0, 0);
    dialog.Tick();
    EXPECT_EQ(dialog.Text(kStatusTextControlId), L"checking 0 of 0");
    SetProgress(Succeeded, 0, 0, 0);
    ReportState(dialog, Succeeded);
    EXPECT_EQ(dialog.ProgressPosition(kProgressBarId), 0);
  });
}

// Every way of closing, in every state: refused with the owned warning exactly while the
// worker unpacks or applies.
TEST_F(QuarnelDlgTest, CloseIsRefusedOnlyWhileUnpackingOrApplying) {
  // The Close button, Escape, and a close request from the system.
  const std::function<void(HeadlessDialog&)> closers[] = {
      [](HeadlessDialog& dialog) { dialog.Click(kCloseButtonId); },
      [](HeadlessDialog& dialog) { dialog.PressEscape(); },
      [](HeadlessDialog& dialog) { dialog.RequestClose(); },
  };
  // Every code from Idle to PrepareFailed is treated as a state, so the loop relies on those codes
  // being consecutive.
  for (auto code = static_cast<std::uint32_t>(Idle);
       code <= static_cast<std::uint32_t>(PrepareFailed); ++code) {
    const auto state = static_cast<UpdaterState>(code);
    for (const auto& close : closers) {
      // Message boxes pile up across runs in the fixture's window system, so only the growth is
      // compared.
      const std::size_t boxesBefore = windows->Boxes().size();
      bool ended = false;
      // Kept to check that the warning box is owned by the dialog.
      platform::DialogWindow* window = nullptr;
      const int result = Run([&](HeadlessDialog& dialog) {
        window = &dialog;
        SetProgress(state, 0, 0);
        close(dialog);
        ended = dialog.HasEnded();
      });
      // Only Unpacking and Applying refuse closing; every other state ends the dialog with
      // kIdCancel.
      const bool blocked = state == Unpacking || state == Applying;
      EXPECT_EQ(ended, !blocked) << "state " << code;
      const auto boxes = windows->Boxes();
      ASSERT_EQ(boxes.size(), boxesBefore + (blocked ? 1 : 0)) << "state " << code;
      if (blocked) {
        EXPECT_EQ(boxes.back().text, L"launcher WarningForClosing");
        EXPECT_EQ(boxes.back().caption, L"launcher Note");
        EXPECT_EQ(boxes.back().owner, window);
      } else {
        EXPECT_EQ(result, platform::kIdCancel);
      }
    }
  }
}

// The worker reaches the open dialog, and once the dialog is gone it holds nothing of it:
// the channel goes with the dialog, so no later report can reach either.
TEST_F(QuarnelDlgTest, DestroyedDialogIsNoLongerReachedByTheWorker) {
  // A weak pointer, so the test itself does not keep the channel alive.
  std::weak_ptr<platform::DialogChannel> channel;
  Run([&channel](HeadlessDialog& dialog) {
    channel = dialog.Channel();
    ReportState(dialog, Started);
    CUpdater::Instance().AddLogLine(L"while open");
    EXPECT_FALSE(dialog.IsEnabled(kInstallButtonId));
    EXPECT_EQ(dialog.Lines(kLogListControlId), std::vector<std::wstring>{L"while open"});
    dialog.Click(kCloseButtonId);
  });
  // Once the dialog has closed, nothing holds the channel any more.
  EXPECT_TRUE(channel.expired()) << "the worker still holds the dialog's channel";
  // These reports go to no dialog; the test passes if they return without effect.
  CUpdater::Instance().Notify(FileStepFailed);
  CUpdater::Instance().AddLogLine(L"nowhere");
  CUpdater::Instance().SetStatusText(L"nowhere");
}

}  // namespace
