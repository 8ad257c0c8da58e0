// The real installer with its wxWidgets window on an X display (run under xvfb-run, no
// window manager needed): a game folder with a real 7z package, Install pressed with the
// keyboard, the update applied with the real xdelta3, and the dialog closed with Escape.
// With QUARNEL_SCREENSHOT set to a file name, the screen is saved there after success.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/crc32.h"
#include "platform/path.h"
#include "platform/text_encoding.h"
#include "support/game_layout.h"
#include "support/package_tools.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"
#include "support/wait_for.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using testing_support::ArchiveFolder;
using testing_support::EncodeDelta;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::RunShell;
using testing_support::ShellWord;
using testing_support::WaitFor;
using testing_support::WriteFile;

// Between two looks at the window or the program: a look at the window runs xdotool.
constexpr std::chrono::milliseconds kLookPause = 100ms;

// Visible top-level windows of the installer.
int InstallerWindows() {
  FILE* search = popen("xdotool search --onlyvisible --class quarnel 2>/dev/null", "r");
  if (!search) return -1;
  int lines = 0;
  for (int c; (c = std::fgetc(search)) != EOF;) lines += c == '\n';
  pclose(search);
  return lines;
}

// What a command prints.
std::string Output(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    for (int c; (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
    pclose(pipe);
  }
  return output;
}

// A top-level window as the screen shows it.
struct ShownWindow {
  int x = 0, y = 0, width = 0, height = 0;
  std::string pixels;  // its content as an image
};

// The installer as a child process; killed if the test leaves it running.
class InstallerChild {
 public:
  explicit InstallerChild(const std::wstring& program, bool withDisplay = true) {
    const std::string path = platform::NativePath(program);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus on a bare display
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (withDisplay || std::string(*variable).rfind("DISPLAY=", 0) != 0)
        environment.push_back(*variable);
    }
    environment.push_back(nullptr);
    if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environment.data()) != 0)
      pid_ = -1;
  }
  ~InstallerChild() {
    if (pid_ <= 0 || exited_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  InstallerChild(const InstallerChild&) = delete;
  InstallerChild& operator=(const InstallerChild&) = delete;

  bool Started() const { return pid_ > 0; }
  bool HasExited() {
    if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return exited_;
  }
  int ExitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

// Old and new versions of the game files the package changes.
struct GameChange {
  std::wstring path;   // relative to the game root, '\'-separated as in the index
  std::string before;  // empty: the file is added
  std::string after;   // empty: the file is deleted
};

std::string NumberedLines(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece + std::to_string(i) + "\n";
  return text;
}

const std::vector<GameChange> kChanges = {
    {L"data\\maps\\a folder name long enough to need the log list scrolled sideways\\new map.dat",
     "", NumberedLines("new map line ", 300)},
    {L"新文件\\说明.txt", "", "新的说明\n"},
    {L"data\\obsolete.pak", "old pack", ""},
    {L"data\\models\\hero model.bin", NumberedLines("hero v1 ", 2000),
     NumberedLines("hero v2 ", 2000)},
    {L"config\\Launcher.cfg", "<Launcher>old</Launcher>", "<Launcher>new</Launcher>"},
};

std::wstring Attribute(const std::wstring& name, const std::wstring& value) {
  return L" " + name + L"=\"" + value + L"\"";
}

// Builds the package the way a release would: the top folder with the index, the added
// files at their game paths and the deltas, compressed by 7z.
std::string BuildPackage(const std::wstring& baseName, const testing_support::TempFolder& work) {
  const std::wstring top = work / baseName;
  std::wstring added, deleted, patched;
  int deltaNumber = 0;
  for (const GameChange& change : kChanges) {
    if (change.before.empty()) {
      WriteFile(platform::JoinPath(top, platform::WithNativeSeparators(change.path)), change.after);
      added += L"<Patch" + Attribute(L"SrcFile", change.path) + L"/>";
    } else if (change.after.empty()) {
      deleted += L"<Patch" + Attribute(L"SrcFile", change.path) + L"/>";
    } else {
      const std::wstring deltaName = L"deltas\\" + std::to_wstring(++deltaNumber) + L".xd3";
      WriteFile(work / L"old", change.before);
      WriteFile(work / L"new", change.after);
      EncodeDelta(work / L"old", work / L"new",
                  platform::JoinPath(top, platform::WithNativeSeparators(deltaName)));
      const std::uint32_t crc =
          Crc32Update(kCrc32Initial, change.before.data(), change.before.size());
      patched += L"<Patch" + Attribute(L"PatchFile", deltaName) +
                 Attribute(L"SrcFile", change.path) +
                 Attribute(L"SrcSize", std::to_wstring(change.before.size())) +
                 Attribute(L"SrcCrc", std::to_wstring(crc)) + L"/>";
    }
  }
  WriteFile(top + L"/" + baseName + L".xml",
            platform::ToUtf8(
                L"<Root><Patches><AddedFiles>" + added + L"</AddedFiles><DeletedFiles>" + deleted +
                L"</DeletedFiles><PatchFiles>" + patched + L"</PatchFiles></Patches></Root>"));
  const std::wstring archive = work / L"package.7z";
  ArchiveFolder(work.Path(), baseName, archive);
  return ReadFile(archive);
}

class InstallerWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    buildFolder_ = std::getenv("QUARNEL_BUILD_DIR");
    if (!std::getenv("DISPLAY") || !buildFolder_) GTEST_SKIP() << "needs an X display (xvfb-run)";
    ASSERT_TRUE(RunShell("command -v xdotool")) << "xdotool is missing";
    ShowChineseTexts();
    for (const GameChange& change : kChanges) {
      if (!change.before.empty()) WriteFile(GamePath(change.path), change.before);
    }
    package_ = BuildPackage(PackageBaseName(game_.Patch()), work_);
    ASSERT_FALSE(package_.empty()) << "the package could not be built";
    game_.WritePackage(package_);
    const std::wstring installer = game_.InstallerPath();
    ASSERT_TRUE(RunShell("cp " + std::string(buildFolder_) + "/quarnel " + ShellWord(installer) +
                         " && chmod 755 " + ShellWord(installer)));
  }

  // The dialog's own texts as players see them, so that the window shows real glyphs.
  void ShowChineseTexts() {
    const std::pair<const wchar_t*, const wchar_t*> installerTexts[] = {
        {L"Caption", L"Vostrand - 手动更新工具 "},
        {L"TextContent", L"安装进度"},
        {L"OKBtn", L"安装"},
        {L"CancelBtn", L"关闭"},
        {L"Installing_Check", L"正在检查文件 %1%/%2%"},
        {L"Installing_Update", L"正在更新文件 %1%/%2%"},
        {L"Installing_Added", L"添加文件："},
        {L"Installing_Deleted", L"删除文件："},
        {L"Installing_PatchFile", L"更新文件："}};
    for (const auto& [key, text] : installerTexts) game_.SetQuarnelText(key, text);
    game_.SetLauncherText(L"UpdateSuccessfully", L"更新成功！");
    game_.SetLauncherText(L"DecompressUpdatePack", L"正在解压更新包……");
  }

  // Starts the installer and waits for its first window.
  void Start(const std::wstring& installer) {
    process_ = std::make_unique<InstallerChild>(installer);
    ASSERT_TRUE(process_->Started());
    ASSERT_TRUE(RunShell("timeout 20 xdotool search --sync --onlyvisible --class quarnel"))
        << "the dialog did not appear";
  }

  // Shows text as the start-up message "PatchPathError" (the installer is put outside any
  // "updates" folder), takes the box as the screen shows it, and dismisses it with Return,
  // which ends the program.
  void ShowStartupMessage(const std::wstring& text, ShownWindow& box) {
    const std::wstring elsewhere =
        work_ / (L"not the updates folder " + std::to_wstring(++messages_));
    game_.SetQuarnelText(L"PatchPathError", text);
    WriteFile(platform::JoinPath(elsewhere, L"Quarnel.cfg"), ReadFile(game_.QuarnelConfigPath()));
    const std::wstring installer = platform::JoinPath(elsewhere, L"quarnel");
    ASSERT_TRUE(RunShell("cp " + ShellWord(game_.InstallerPath()) + " " + ShellWord(installer)));
    Start(installer);
    const std::string window =
        Output("xdotool search --onlyvisible --class quarnel | head -n 1 | tr -d '\\n'");
    const std::string geometry = Output("xdotool getwindowgeometry --shell " + window);
    ASSERT_EQ(std::sscanf(geometry.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &box.x,
                          &box.y, &box.width, &box.height),
              4)
        << geometry;
    std::this_thread::sleep_for(500ms);  // its first paint
    box.pixels = Output("import -window " + window + " ppm:-");
    ASSERT_FALSE(box.pixels.empty()) << "the box could not be captured";
    RunShell("xdotool mousemove 0 0 key Return");
    ASSERT_TRUE(WaitFor([&] { return process_->HasExited(); }, 10s, kLookPause))
        << "the box stayed";
    EXPECT_EQ(process_->ExitCode(), 0);
  }

  // Escape until the dialog lets itself close (a report may still be on its way).
  void CloseWithEscape() {
    ASSERT_TRUE(WaitFor(
        [&] {
          return RunShell("xdotool key Escape") &&
                 WaitFor([&] { return process_->HasExited(); }, 1s, kLookPause);
        },
        20s, kLookPause))
        << "the dialog did not close";
    EXPECT_EQ(process_->ExitCode(), 0);
  }

  std::wstring GamePath(const std::wstring& relative) const {
    return platform::JoinPath(game_.Root(), platform::WithNativeSeparators(relative));
  }
  std::wstring UnpackFolder() const {
    return platform::JoinPath(game_.ProgramFolder(), PackageBaseName(game_.Patch()));
  }

  const char* buildFolder_ = nullptr;
  testing_support::GameLayout game_;
  testing_support::TempFolder work_;
  std::string package_;
  std::unique_ptr<InstallerChild> process_;
  int messages_ = 0;
};

TEST_F(InstallerWindowTest, InstallPressedUpdatesTheGameAndCloseEndsTheProgram) {
  Start(game_.InstallerPath());
  RunShell("xdotool mousemove 0 0 key Return");
  ASSERT_TRUE(WaitFor(
      [&] {
        return Exists(GamePath(L"新文件\\说明.txt")) && !Exists(GamePath(L"data\\obsolete.pak")) &&
               !Exists(UnpackFolder()) && !process_->HasExited();
      },
      60s, kLookPause))
      << "the update did not finish";
  if (const char* screenshot = std::getenv("QUARNEL_SCREENSHOT")) {
    std::this_thread::sleep_for(500ms);  // the success report and a repaint
    RunShell(std::string("import -window root ") + screenshot);
  }
  CloseWithEscape();

  for (const GameChange& change : kChanges) {
    if (change.after.empty()) {
      EXPECT_FALSE(Exists(GamePath(change.path)));
    } else {
      EXPECT_EQ(ReadFile(GamePath(change.path)), change.after);
    }
  }
  EXPECT_EQ(ReadFile(game_.PackagePath()), package_);
  EXPECT_FALSE(Exists(UnpackFolder()));
}

// The worker's box is modal for the worker only: it takes the keyboard, Return dismisses
// it, and the dialog, still running, then takes Escape.
TEST_F(InstallerWindowTest, ChangedGameFileStopsTheUpdateWithTheWorkersBox) {
  const std::wstring changed = GamePath(L"data\\models\\hero model.bin");
  WriteFile(changed, "changed by the player");
  Start(game_.InstallerPath());
  RunShell("xdotool mousemove 0 0 key Return");
  ASSERT_TRUE(WaitFor([] { return InstallerWindows() == 2; }, 60s, kLookPause)) << "no message box";
  RunShell("xdotool key Return");
  ASSERT_TRUE(WaitFor([] { return InstallerWindows() == 1; }, 10s, kLookPause)) << "the box stayed";
  CloseWithEscape();

  EXPECT_EQ(ReadFile(changed), "changed by the player");
  EXPECT_TRUE(Exists(GamePath(L"data\\obsolete.pak")));
  EXPECT_FALSE(Exists(GamePath(L"新文件\\说明.txt")));
  EXPECT_EQ(ReadFile(GamePath(L"config\\Launcher.cfg")), "<Launcher>old</Launcher>");
}

// A start-up message comes before any dialog, on the main thread: a modal box that takes
// the keyboard by itself, and the program ends when Return dismisses it.
TEST_F(InstallerWindowTest, StartupMessageIsDismissedWithReturnAndEndsTheProgram) {
  ShownWindow box;
  ShowStartupMessage(L"[PatchPathError]", box);
}

// "&" marks no keyboard shortcut in a message: the text with one does not look like the
// same text without it.
TEST_F(InstallerWindowTest, MessageShowsAmpersandsAsWritten) {
  ShownWindow with, without;
  ASSERT_NO_FATAL_FAILURE(ShowStartupMessage(L"No game under /home/player/R&D/Game", with));
  ASSERT_NO_FATAL_FAILURE(ShowStartupMessage(L"No game under /home/player/RD/Game", without));
  EXPECT_TRUE(with.pixels != without.pixels) << "the & is not shown";
}

// A message wider than the screen, with paths that have no space to break at, is wrapped
// to about three quarters of the screen's width in a box on the screen, and its end, the
// system's error text, is seen: two texts that differ only there look different.
TEST_F(InstallerWindowTest, LongMessageIsWrappedIntoABoxOnTheScreen) {
  std::wstring folder = L"/home/player/games";
  for (int level = 0; level < 12; ++level)
    folder += L"/AVeryLongFolderName" + std::to_wstring(level);
  const std::wstring copyFailed =
      L"Could not copy " + folder + L"/data/map.pak to " + folder + L"/updates/map.pak: ";
  ShownWindow box, otherEnd;
  ASSERT_NO_FATAL_FAILURE(ShowStartupMessage(copyFailed + L"No space left on device", box));
  ASSERT_NO_FATAL_FAILURE(ShowStartupMessage(copyFailed + L"Permission denied", otherEnd));
  int screenWidth = 0, screenHeight = 0;
  ASSERT_EQ(std::sscanf(Output("xdotool getdisplaygeometry").c_str(), "%d %d", &screenWidth,
                        &screenHeight),
            2);
  EXPECT_GE(box.x, 0);
  EXPECT_GE(box.y, 0);
  EXPECT_LE(box.x + box.width, screenWidth);
  EXPECT_LE(box.y + box.height, screenHeight);
  EXPECT_LE(box.width, screenWidth * 4 / 5);
  EXPECT_TRUE(box.pixels != otherEnd.pixels) << "the end of the text is not seen";
}

// A file's bytes and modification time.
struct FileState {
  std::string bytes;
  std::filesystem::file_time_type modified;
  bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::wstring& path) {
  return {ReadFile(path), std::filesystem::last_write_time(platform::NativePath(path))};
}

// Makes a file look as if written an hour ago, so that any rewrite shows in its time.
void Age(const std::wstring& path) {
  const std::string native = platform::NativePath(path);
  std::filesystem::last_write_time(native, std::filesystem::last_write_time(native) - 1h);
}

// Without a display nothing can be shown: the program ends before it changes anything,
// with a failure once it needs a window, and silently (without a display) when start-up
// ends without a message before that.
TEST_F(InstallerWindowTest, WithoutADisplayTheProgramEndsBeforeChangingAnything) {
  const std::wstring launcherConfig = game_.LauncherConfigPath();
  const std::wstring backup = launcherConfig + L".bak";
  WriteFile(backup, "<Launcher>the back-up of an earlier run</Launcher>");
  Age(launcherConfig);
  Age(backup);
  const struct {
    const char* name;
    std::wstring removed;  // empty: nothing, start-up would open the dialog
    int exitCode;
  } cases[] = {
      {"complete game", L"", EXIT_FAILURE},
      {"no Quarnel.cfg", game_.QuarnelConfigPath(), EXIT_SUCCESS},
      {"no index.xml", game_.ManifestPath(), EXIT_SUCCESS},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const FileState launcherBefore = StateOf(launcherConfig);
    const FileState backupBefore = StateOf(backup);
    std::string removedBytes;
    if (!test.removed.empty()) {
      removedBytes = ReadFile(test.removed);
      ASSERT_TRUE(std::filesystem::remove(platform::NativePath(test.removed)));
    }
    InstallerChild installer(game_.InstallerPath(), false);
    ASSERT_TRUE(installer.Started());
    ASSERT_TRUE(WaitFor([&] { return installer.HasExited(); }, 20s, kLookPause))
        << "the program did not end";
    EXPECT_EQ(installer.ExitCode(), test.exitCode);
    EXPECT_TRUE(StateOf(launcherConfig) == launcherBefore) << "Launcher.cfg was changed";
    EXPECT_TRUE(StateOf(backup) == backupBefore) << "the back-up was changed";
    EXPECT_TRUE(Exists(GamePath(L"data\\obsolete.pak")));
    EXPECT_FALSE(Exists(GamePath(L"新文件\\说明.txt")));
    EXPECT_FALSE(Exists(UnpackFolder()));
    EXPECT_EQ(ReadFile(game_.PackagePath()), package_);
    if (!test.removed.empty()) WriteFile(test.removed, removedBytes);
  }
}

}  // namespace
