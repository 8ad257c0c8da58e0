/*
 * Runs CQuarnelApp::InitInstance end to end against a game layout built on disk, with an installer
 * process bound to it and a headless window system that records message boxes and the settings
 * key. A table of failing start-ups checks that each ends with exactly its one ownerless box (or
 * none), no settings key and an empty patch. Layouts with unusual folder names must pass every
 * check and leave the patch, the game root and the current folder set. A last test checks that
 * start-up raises the open-file soft limit to the hard limit.
 */
#include "app/quarnel_app.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <optional>
#include <thread>

#include "engine/game_folders.h"
#include "platform/headless/headless_window_system.h"
#include "platform/path.h"
#include "platform/text_encoding.h"
#include "support/game_layout.h"

namespace {

using testing_support::GameLayout;
using testing_support::GameLayoutSettings;
using testing_support::InstallerProcess;
using testing_support::Remove;
using testing_support::WriteFile;

// The settings key the headless window system must record once start-up passes every check; every
// failing start-up leaves it empty instead.
constexpr wchar_t kSettingsKey[] = L"应用程序向导生成的本地应用程序";

struct Box {
  std::wstring caption;
  std::wstring text;
};

// One start-up scenario: name labels the trace, settings build the layout, change runs on the
// built layout and process before start-up, and box is the single message expected.
struct StartupCase {
  const char* name;
  GameLayoutSettings settings;
  std::function<void(GameLayout&, InstallerProcess&)> change;
  std::optional<Box> box;  // nothing: the program ends silently
};

// Used where the layout settings alone cause the failure.
const auto kNoChange = [](GameLayout&, InstallerProcess&) {};

TEST(StartupTest, EveryFailingStepEndsWithItsMessage) {
  // Shared by the cases whose failure is reported with the same message.
  const Box pathError{L"[Error]", L"[PatchPathError]"};
  const Box launcherError{L"[Error]", L"[LauncherXMLNoFind]"};
  const StartupCase cases[] = {
      {"no Quarnel.cfg",
       {},
       [](GameLayout& game, InstallerProcess&) { Remove(game.QuarnelConfigPath()); },
       std::nullopt},
      {"Quarnel.cfg not well-formed",
       {},
       [](GameLayout& game, InstallerProcess&) {
         // A file cut off inside open elements, so it is not well-formed XML.
         WriteFile(game.QuarnelConfigPath(), "<Quarnel><TextSet>");
       },
       std::nullopt},
      {"folder named Updates", {.programFolder = L"Updates"}, kNoChange, pathError},
      {"folder named updates2", {.programFolder = L"updates2"}, kNoChange, pathError},
      {"no updates folder", {.programFolder = L"tools"}, kNoChange, pathError},
      {"nearest updates folder is not below a game root",
       {.programFolder = L"updates/B/updates"},
       kNoChange,
       pathError},
      {"Launcher.exe is a folder",
       {},
       [](GameLayout& game, InstallerProcess&) {
         // Replaces Launcher.exe with a folder holding a file, so the name exists but not as a
         // regular file; this is reported as a path error.
         const std::wstring launcher = platform::JoinPath(game.Root(), L"Launcher.exe");
         Remove(launcher);
         WriteFile(platform::JoinPath(launcher, L"inside"), "");
       },
       pathError},
      {"qvtr.exe missing",
       {},
       [](GameLayout& game, InstallerProcess&) {
         Remove(platform::JoinPath(game.Root(), L"qvtr.exe"));
       },
       pathError},
      {"PatchPathError text missing",
       {.programFolder = L"Updates"},
       [](GameLayout& game, InstallerProcess&) { game.RemoveQuarnelText(L"PatchPathError"); },
       Box{L"[Error]", L""}},
      {"no index.xml beside the installer",
       {},
       [](GameLayout& game, InstallerProcess&) {
         // An index.xml at the game root does not stand in for the one beside the installer: with
         // that one removed, start-up still ends silently.
         WriteFile(platform::JoinPath(game.Root(), L"index.xml"),
                   "<root><launcher/><client/></root>");
         Remove(game.ManifestPath());
       },
       std::nullopt},
      {"index.xml without client",
       {},
       [](GameLayout& game, InstallerProcess&) {
         WriteFile(game.ManifestPath(), "<root><launcher/></root>");
       },
       std::nullopt},
      {"no Launcher.cfg nor back-up",
       {},
       [](GameLayout& game, InstallerProcess&) { Remove(game.LauncherConfigPath()); },
       launcherError},
      {"Launcher.cfg not well-formed",
       {},
       [](GameLayout& game, InstallerProcess&) {
         WriteFile(game.LauncherConfigPath(), "<Launcher>");
       },
       launcherError},
      {"1023 MiB free",
       {},
       [](GameLayout&, InstallerProcess& process) {
         // One byte under 1024 MiB: 1073741824 - 1 = 1073741823 bytes.
         process.freeBytes = (std::uint64_t{1024} << 20) - 1;
       },
       Box{L"(Note)", L"(NeedDiskSpaceMore)"}},
      {"no package",
       {},
       [](GameLayout& game, InstallerProcess&) { Remove(game.PackagePath()); },
       Box{L"[Error]", L"[NotMatch Patch_1.0.0.7-1.0.0.8.exe]"}},
  };
  // Every case gets fresh objects, so no box, settings key or patch carries over from the case
  // before.
  for (const StartupCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameLayout game(c.settings);
    InstallerProcess process(game);
    c.change(game, process);
    platform::ScopedHeadlessWindows windows;
    CQuarnelApp app;

    // InitInstance returns false both here and in the passing start-ups below, so the outcome is
    // judged only by the boxes, the settings key and the patch.
    EXPECT_FALSE(app.InitInstance());

    const auto boxes = windows->Boxes();
    // Stops the case before boxes[0] is read when the count is wrong.
    ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(boxes[0].caption, c.box->caption);
      EXPECT_EQ(boxes[0].text, c.box->text);
      EXPECT_EQ(boxes[0].owner, nullptr);
      // The box must be shown from the thread that called InitInstance.
      EXPECT_EQ(boxes[0].thread, std::this_thread::get_id());
    }
    EXPECT_EQ(windows->SettingsKey(), L"");
    EXPECT_EQ(app.PatchInfo, PatchInfo());
  }
}

TEST(StartupTest, ReachesTheDialogWithThePatchChosen) {
  // The default layout, a program folder two levels below updates, non-ASCII names, a backslash
  // inside a folder name and a folder name whose bytes are not UTF-8.
  const GameLayoutSettings layouts[] = {
      {},
      {.programFolder = L"updates/a/b"},
      {.rootName = L"游戏 Vostrand",
       .programFolder = L"updates/补丁",
       .clientVersion = L"版本1",
       .targetVersion = L"版本2"},
      {.rootName = L"a\\b/Game"},  // a '\' that is part of a folder's name
      {.rootName = platform::WidePath("\xff\xfe") + L"/Game"},  // a name that is not UTF-8
  };
  for (const GameLayoutSettings& layout : layouts) {
    // Converted to UTF-8 so that names with non-ASCII characters can label the trace.
    SCOPED_TRACE(platform::ToUtf8(layout.rootName + L"/" + layout.programFolder));
    GameLayout game(layout);
    InstallerProcess process(game);
    platform::ScopedHeadlessWindows windows;
    CQuarnelApp app;

    EXPECT_FALSE(app.InitInstance());

    EXPECT_TRUE(windows->Boxes().empty());
    EXPECT_EQ(windows->SettingsKey(), kSettingsKey);
    EXPECT_EQ(app.PatchInfo, game.Patch());
    EXPECT_EQ(GameRootFolder(), game.Root());
    EXPECT_EQ(platform::System().CurrentFolder(), game.ProgramFolder());
  }
}

TEST(StartupTest, RaisesTheOpenFileLimit) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  // With no finite hard limit there is nothing to raise to, and below 2 halving would give a soft
  // limit of 0.
  if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max < 2) GTEST_SKIP() << "no finite hard limit";
  // Halving puts the soft limit strictly below the hard one, e.g. a hard limit of 4096 gives 2048,
  // so a raise can be observed.
  limit.rlim_cur = limit.rlim_max / 2;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

  GameLayout game;
  InstallerProcess process(game);
  platform::ScopedHeadlessWindows windows;
  // The result of start-up does not matter here; only the limit it leaves behind is checked.
  CQuarnelApp().InitInstance();

  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  EXPECT_EQ(limit.rlim_cur, limit.rlim_max);
}

}  // namespace
