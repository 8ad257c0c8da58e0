#include "engine/updater.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include "platform/win32/windows_api.h"
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_folders.h"
#include "engine/system_error_text.h"
#include "platform/path.h"
#include "platform/system.h"
#include "support/entries.h"
#include "support/game_layout.h"
#include "support/installer_run.h"
#include "support/package_tools.h"
#include "support/recording_report.h"
#include "support/scoped_current_folder.h"
#include "support/scoped_search_path.h"
#include "support/temp_folder.h"
#ifdef _WIN32
#include "platform/exclusive_file.h"
#include "platform/win32/unique_handle.h"
#else
#include "support/file_opener_process.h"
#include "support/scoped_umask.h"
#endif

namespace {

namespace fs = boost::filesystem;
using namespace engine_testing;
using testing_support::ArchiveFolder;
using testing_support::EncodeDelta;
using testing_support::Exists;
using testing_support::GameLayout;
using testing_support::ReadFile;
using testing_support::ScopedSearchPath;
using testing_support::TempFolder;
using testing_support::WithSystemSeparators;
using testing_support::WriteFile;

// A path in the system's form '/'-separated, as the tests write paths.
std::wstring Generic(std::wstring path) {
  std::replace(path.begin(), path.end(), platform::kPathSeparator, L'/');
  return path;
}

// The error of a disk that refuses a write, and of a file that another opener holds.
#ifdef _WIN32
constexpr std::uint32_t kDiskFault = ERROR_WRITE_FAULT;
constexpr std::uint32_t kHeldFile = ERROR_SHARING_VIOLATION;
#else
constexpr std::uint32_t kDiskFault = EIO;
constexpr std::uint32_t kHeldFile = EBUSY;
#endif

#ifdef _WIN32
// A running client using a game file: open for reading, others may read it too.
class GameFileUser {
 public:
  explicit GameFileUser(const std::wstring& path)
      : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}

 private:
  platform::UniqueHandle handle_;
};

// Whether another program could now hold the file: the run holds nothing any more.
bool NothingHolds(const std::wstring& path) { return platform::ExclusiveFile(path).IsHeld(); }

// The build's Windows 7z.exe and xdelta3.exe, in its tools folder beside the test programs'
// folder, as the search path, for the tests' packages and for the runs. Asked before an
// installer's process stands in for this one.
std::wstring HostToolsFolder() {
  const boost::filesystem::path program = platform::ToFsPath(platform::System().ExecutablePath());
  return platform::FromFsPath(program.parent_path().parent_path() / L"tools");
}
class HostTools : public ScopedSearchPath {
 public:
  HostTools() : ScopedSearchPath(HostToolsFolder()) {}
};
#else
using GameFileUser = testing_support::FileOpenerProcess;

bool NothingHolds(const std::wstring& path) {
  return testing_support::OtherProcessCanOpenAndLock(path);
}

// 7z and xdelta3 are on the system's search path.
struct HostTools {};
#endif

// The game folder outside its updates folder: every file's path and CRC, every folder's
// path with a trailing '/'.
std::map<std::wstring, std::uint32_t> GameFiles(const std::wstring& root) {
  const fs::path rootPath = platform::ToFsPath(root);
  std::map<std::wstring, std::uint32_t> files;
  for (fs::recursive_directory_iterator entry(rootPath), end; entry != end; ++entry) {
    const std::wstring relative =
        Generic(platform::FromFsPath(entry->path().lexically_relative(rootPath)));
    if (relative == L"updates") {
      entry.disable_recursion_pending();
    } else if (fs::is_directory(entry->status())) {
      files[relative + L"/"] = 0;
    } else {
      files[relative] = Crc(ReadFile(platform::FromFsPath(entry->path())));
    }
  }
  return files;
}

const std::string kPatchedSource = std::string(40000, 'g') + "version 7";
const std::string kPatchedTarget = std::string(40000, 'g') + "version 8, longer";
const std::string kVersionTarget =
    "<Launcher><CurClientVersion>1.0.0.8</CurClientVersion></Launcher>";

// The installer of these tests. It notes, in order, each rebuilt file moved into the game
// and each game folder flushed (with the state the run reported at that moment), and it
// fails every move onto failingMove, as a disk that refuses it would.
class RecordingInstaller : public InstallerRun {
 public:
  explicit RecordingInstaller(const GameLayout& game)
      : InstallerRun(game), root_(platform::JoinPath(game.Root(), L"")) {}

  bool MoveFile(const std::wstring& source, const std::wstring& destination) override {
    events.push_back(L"move " + Generic(destination.substr(root_.size())));
    if (destination != failingMove) return InstallerRun::MoveFile(source, destination);
    platform::SetLastErrorCode(kDiskFault);
    return false;
  }
  bool FlushFolder(const std::wstring& folder) override {
    events.push_back(L"flush " + Generic(platform::JoinPath(folder, L"").substr(root_.size())));
    statesAtFlushes.push_back(CUpdater::Instance().state.load());
    return InstallerRun::FlushFolder(folder);
  }

  std::wstring failingMove;
  std::vector<std::wstring> events;
  std::vector<UpdaterState> statesAtFlushes;

 private:
  std::wstring root_;
};

class UpdaterTest : public ::testing::Test {
 protected:
  explicit UpdaterTest(testing_support::GameLayoutSettings layout = {})
      : game_(std::move(layout)) {}

  void SetUp() override {
    CUpdater& updater = CUpdater::Instance();
    updater.checkedCount = 0;  // as left by an earlier run in this process
    updater.updatedCount = 0;
    WriteFile(Game(L"old.dll"), "old");
    WriteFile(Game(L"bin/game.exe"), kPatchedSource);
    WriteFile(Game(L"config/Launcher.cfg"), "launcher 7");
    WriteFile(Game(L"数据/空 间.pak"), kPatchedSource);
  }

  // Paths below the game root, the staging folder and the unpacked package.
  std::wstring Game(const std::wstring& relative) const {
    return platform::JoinPath(game_.Root(), WithSystemSeparators(relative));
  }
  std::wstring Staging(const std::wstring& relative) const {
    return platform::JoinPath(StagingFolder(), WithSystemSeparators(relative));
  }
  std::wstring Unpacked(const std::wstring& relative) const {
    return platform::JoinPath(UnpackFolder(), WithSystemSeparators(relative));
  }
  std::wstring BaseName() const { return PackageBaseName(game_.Patch()); }
  std::wstring UnpackFolder() const { return platform::JoinPath(ProgramFolder(), BaseName()); }
  std::wstring StagingFolder() const { return InstallerFolder(); }

  // Builds the package from the top folder's files, the further files given (relative,
  // '/'-separated) and the index, with the real 7z.
  void BuildPackage(const std::string& indexLists, const std::wstring& topFolder = L"",
                    const std::map<std::wstring, std::string>& furtherFiles = {}) {
    const std::wstring build = work_ / (L"build " + std::to_wstring(++builds_));
    const std::wstring top = platform::JoinPath(build, topFolder.empty() ? BaseName() : topFolder);
    for (const auto& [file, bytes] : furtherFiles) WriteFile(platform::JoinPath(top, file), bytes);
    WriteFile(platform::JoinPath(top, L"data/new files/added 1.txt"), "added one");
    WriteFile(platform::JoinPath(top, L"数据/新文件.txt"), "新");
    WriteFile(work_ / L"targets/game.exe", kPatchedTarget);
    WriteFile(work_ / L"targets/Launcher.cfg", "launcher 8");
    EncodeDelta(Game(L"bin/game.exe"), work_ / L"targets/game.exe",
                platform::JoinPath(top, L"d/game.exe.delta"));
    EncodeDelta(Game(L"config/Launcher.cfg"), work_ / L"targets/Launcher.cfg",
                platform::JoinPath(top, L"d/L.delta"));
    EncodeDelta(Game(L"数据/空 间.pak"), work_ / L"targets/game.exe",
                platform::JoinPath(top, L"d/空 间.delta"));
    WriteFile(work_ / L"targets/version", kVersionTarget);
    EncodeDelta(game_.LauncherConfigPath(), work_ / L"targets/version",
                platform::JoinPath(top, L"d/version.delta"));
    WriteFile(platform::JoinPath(top, BaseName() + L".xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root><Patches TotalSize=\"1\">" +
                  indexLists + "</Patches></Root>");
    const std::wstring archive = platform::JoinPath(build, L"package.7z");
    ArchiveFolder(build, platform::ToFsPath(top).filename().wstring(), archive);
    game_.WritePackage(ReadFile(archive));
  }

  // A patched entry of the index rebuilding a game file that holds kPatchedSource.
  static std::string PatchedSourceEntry(const std::string& srcFile, const std::string& delta) {
    return "<Patch PatchFile=\"" + delta + "\" SrcFile=\"" + srcFile + "\" SrcSize=\"" +
           std::to_string(kPatchedSource.size()) + "\" SrcCrc=\"" +
           std::to_string(Crc(kPatchedSource)) + "\"/>";
  }

  static std::string FullIndex() {
    const std::string launcher = "10\" SrcCrc=\"" + std::to_string(Crc("launcher 7"));
    return "<AddedFiles><Patch SrcFile=\"data\\new files\\added 1.txt\"/><Patch "
           "SrcFile=\"数据\\新文件.txt\"/>"
           "</AddedFiles><DeletedFiles><Patch SrcFile=\"old.dll\"/><Patch SrcFile=\"never "
           "there.dll\"/></DeletedFiles>"
           "<PatchFiles>"
           "<Patch PatchFile=\"d\\L.delta\" SrcFile=\"config\\Launcher.cfg\" SrcSize=\"" +
           launcher + "\"/>" + PatchedSourceEntry("bin\\game.exe", "d\\game.exe.delta") +
           PatchedSourceEntry("数据\\空 间.pak", "d\\空 间.delta") + "</PatchFiles>";
  }

  // The full index as a package that says what each rebuilt file must be, with the file
  // naming the version patched last; rebuiltGame is what bin\game.exe must become.
  std::string ResumableIndex(const std::string& rebuiltGame = kPatchedTarget) const {
    const auto rebuilding = [](const std::string& srcFile, const std::string& rebuilt) {
      return "SrcFile=\"" + srcFile + "\" DestSize=\"" + std::to_string(rebuilt.size()) +
             "\" DestCrc=\"" + std::to_string(Crc(rebuilt)) + "\"";
    };
    std::string index = FullIndex();
    for (const auto& [srcFile, rebuilt] :
         {std::pair<std::string, std::string>{"config\\Launcher.cfg", "launcher 8"},
          {"bin\\game.exe", rebuiltGame},
          {"数据\\空 间.pak", kPatchedTarget}}) {
      const std::string attribute = "SrcFile=\"" + srcFile + "\"";
      index.replace(index.find(attribute), attribute.size(), rebuilding(srcFile, rebuilt));
    }
    const std::string launcher = ReadFile(game_.LauncherConfigPath());
    index.insert(index.find("</PatchFiles>"),
                 "<Patch PatchFile=\"d\\version.delta\" " +
                     rebuilding("profile\\Launcher.cfg", kVersionTarget) + " SrcSize=\"" +
                     std::to_string(launcher.size()) + "\" SrcCrc=\"" +
                     std::to_string(Crc(launcher)) + "\"/>");
    return index;
  }

  // The game files as the full index leaves them.
  void ExpectNewGameFiles() const {
    EXPECT_EQ(ReadFile(Game(L"data/new files/added 1.txt")), "added one");
    EXPECT_EQ(ReadFile(Game(L"数据/新文件.txt")), "新");
    EXPECT_FALSE(Exists(Game(L"old.dll")));
    EXPECT_EQ(ReadFile(Game(L"bin/game.exe")), kPatchedTarget);
    EXPECT_EQ(ReadFile(Game(L"数据/空 间.pak")), kPatchedTarget);
    EXPECT_EQ(ReadFile(Game(L"config/Launcher.cfg")), "launcher 8");
  }
  // The same with the version that the resumable index names last.
  void ExpectNewVersion() const {
    ExpectNewGameFiles();
    EXPECT_EQ(ReadFile(game_.LauncherConfigPath()), kVersionTarget);
  }

  std::vector<UpdaterState> Codes() const { return report_->Codes(); }

  [[maybe_unused]] const HostTools hostTools_{};
  GameLayout game_;
  RecordingInstaller installer_{game_};
  const std::shared_ptr<RecordingReport> report_ = installer_.report;
  TempFolder work_;
  int builds_ = 0;
};

TEST_F(UpdaterTest, SuccessfulUpdate) {
  BuildPackage(FullIndex());
  WriteFile(Staging(L"stale"), "left by an earlier run");
  const std::string package = ReadFile(game_.PackagePath());

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(report_->reports, (std::vector<Report>{{Started, 0, 0},
                                                   {Unpacking, 0, 0},
                                                   {Counted, 0, 0},
                                                   {Checking, 0, 0},
                                                   {Applying, 7, 0},
                                                   {Succeeded, 7, 7}}));
  EXPECT_EQ(CUpdater::Instance().checkTotal.load(), 7u);
  EXPECT_EQ(CUpdater::Instance().updateTotal.load(), 7u);
  EXPECT_EQ(report_->log, (std::vector<std::wstring>{
                              L"[Installing_Added]" + Game(L"data/new files/added 1.txt"),
                              L"[Installing_Added]" + Game(L"数据/新文件.txt"),
                              L"[Installing_Deleted]" + Game(L"old.dll"),
                              L"[Installing_Deleted]" + Game(L"never there.dll"),
                              L"[Installing_PatchFile]" + Staging(L"bin/game.exe"),
                              L"[Installing_PatchFile]" + Staging(L"数据/空 间.pak"),
                              L"[Installing_PatchFile]" + Staging(L"config/Launcher.cfg"),
                          }));
  EXPECT_TRUE(report_->statusTexts.empty());
  EXPECT_TRUE(installer_.BoxTexts().empty());

  ExpectNewGameFiles();
  EXPECT_FALSE(Exists(UnpackFolder()));
  EXPECT_FALSE(Exists(StagingFolder()));
  EXPECT_EQ(ReadFile(game_.PackagePath()), package);
  EXPECT_TRUE(NothingHolds(Game(L"bin/game.exe"))) << "nothing stays held";
}

#ifndef _WIN32
// Names that Windows does not allow, and symbolic links.

// Folders above the game whose names are no plain text: a '\' that is a character of the
// name, and bytes that are not UTF-8. The update finds and changes the game in those very
// folders.
class UpdaterBelowOddFolderTest : public UpdaterTest,
                                  public ::testing::WithParamInterface<std::string> {
 protected:
  UpdaterBelowOddFolderTest()
      : UpdaterTest({.rootName = platform::WidePath(GetParam()) + L"/Game"}) {}
};

TEST_P(UpdaterBelowOddFolderTest, UpdatesTheGame) {
  const fs::path root(platform::NativePath(game_.Root()));
  ASSERT_EQ(root.parent_path().filename().string(), GetParam());
  BuildPackage(FullIndex());

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(CUpdater::Instance().state.load(), Succeeded);
  EXPECT_TRUE(installer_.BoxTexts().empty());
  EXPECT_EQ(ReadFile(Game(L"data/new files/added 1.txt")), "added one");
  EXPECT_FALSE(Exists(Game(L"old.dll")));
  EXPECT_EQ(ReadFile(Game(L"bin/game.exe")), kPatchedTarget);
  EXPECT_EQ(ReadFile(Game(L"数据/空 间.pak")), kPatchedTarget);
  EXPECT_FALSE(Exists(UnpackFolder()));
}

INSTANTIATE_TEST_SUITE_P(Names, UpdaterBelowOddFolderTest, ::testing::Values("a\\b", "\xff\xfe"));

// The link check works on absolute paths: it needs no current folder, and takes a relative
// link target from the link's own folder.
TEST_F(UpdaterTest, CurrentFolderThatIsGoneDoesNotMatter) {
  fs::rename(platform::NativePath(Game(L"bin")), platform::NativePath(Game(L"real bin")));
  fs::create_directory_symlink("real bin", platform::NativePath(Game(L"bin")));
  BuildPackage(FullIndex());
  const testing_support::ScopedCurrentFolder restore;
  {
    TempFolder gone;
    ASSERT_TRUE(platform::System().SetCurrentFolder(gone.Path()));
  }

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(CUpdater::Instance().state.load(), Succeeded);
  EXPECT_TRUE(installer_.BoxTexts().empty());
  EXPECT_EQ(ReadFile(Game(L"real bin/game.exe")), kPatchedTarget);
}
#endif

// A run that stops after it rebuilt a file leaves a game that the next run, once the cause
// is gone, brings to the new version.
TEST_F(UpdaterTest, RunThatFailedPartWayIsFinishedByTheNextRun) {
  BuildPackage(ResumableIndex());
  installer_.failingMove = Game(L"数据/空 间.pak");
  CUpdater::Instance().run(game_.Patch());
  ASSERT_EQ(Codes().back(), FileStepFailed);
  EXPECT_EQ(installer_.BoxTexts(),
            std::vector<std::wstring>{L"(CopyFileFailed)" + Staging(L"数据/空 间.pak") + L"(To)" +
                                      Game(L"数据/空 间.pak") + L"(SystemReturn)" +
                                      SystemErrorText(kDiskFault) + L" | (Error)"});
  ASSERT_EQ(ReadFile(Game(L"bin/game.exe")), kPatchedTarget) << "the first run rebuilt it";
  report_->reports.clear();
  report_->log.clear();
  installer_.failingMove.clear();
  const std::size_t boxesOfTheFirstRun = installer_.BoxTexts().size();

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(Codes(), (std::vector<UpdaterState>{Started, Unpacking, Counted, Checking, Applying,
                                                Succeeded}));
  EXPECT_EQ(installer_.BoxTexts().size(), boxesOfTheFirstRun);
  EXPECT_EQ(report_->log.at(4), L"[Installing_PatchFile]" + Staging(L"bin/game.exe"))
      << "done, counted as patched";
  EXPECT_EQ(report_->log.size(), 8u);
  ExpectNewVersion();
  EXPECT_FALSE(Exists(UnpackFolder()));
}

// A delta that decodes without error into one wrong byte: the game file and every later
// entry stay as they were.
TEST_F(UpdaterTest, RebuiltFileWithOneWrongByteStopsTheRun) {
  std::string wrongByte = kPatchedTarget;
  wrongByte[100] = 'x';
  BuildPackage(ResumableIndex(wrongByte));

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(Codes().back(), FileStepFailed);
  EXPECT_EQ(installer_.BoxTexts(),
            std::vector<std::wstring>{L"(ToSource)" + Game(L"bin/game.exe") + L"(ApplyPatch)" +
                                      Unpacked(L"d/game.exe.delta") + L"(ErrorOfPatchTarget)" +
                                      Staging(L"bin/game.exe") + L"(CannotGenerate)(WorkingDir)" +
                                      platform::System().CurrentFolder() + L" | (Error)"});
  EXPECT_EQ(installer_.pauses,
            (std::vector<std::uint32_t>{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}));
  EXPECT_EQ(ReadFile(Game(L"bin/game.exe")), kPatchedSource);
  EXPECT_EQ(ReadFile(Game(L"数据/空 间.pak")), kPatchedSource);
  EXPECT_EQ(ReadFile(Game(L"config/Launcher.cfg")), "launcher 7");
  EXPECT_NE(ReadFile(game_.LauncherConfigPath()), kVersionTarget);
}

// A power cut must never leave the new version named while an earlier change is lost:
// everything changed is flushed before the version file is replaced, and again before
// success is reported.
TEST_F(UpdaterTest, ChangesAreDurableBeforeTheVersionSwitchAndBeforeSuccess) {
  BuildPackage(ResumableIndex());

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(Codes().back(), Succeeded);
  EXPECT_EQ(installer_.events, (std::vector<std::wstring>{
                                   L"move bin/game.exe",
                                   L"move 数据/空 间.pak",
                                   L"flush ",
                                   L"flush bin/",
                                   L"flush data/",
                                   L"flush data/new files/",
                                   L"flush 数据/",
                                   L"move profile/Launcher.cfg",
                                   L"move config/Launcher.cfg",
                                   L"flush ",
                                   L"flush config/",
                                   L"flush profile/",
                               }));
  EXPECT_EQ(installer_.statesAtFlushes, std::vector<UpdaterState>(8, Applying));
  ExpectNewVersion();
}

TEST_F(UpdaterTest, EmptyIndexWithoutDialog) {
  CUpdater::Instance().DetachDialog();
  BuildPackage("<AddedFiles/><DeletedFiles/><PatchFiles/>");

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(CUpdater::Instance().state.load(), Succeeded);
  EXPECT_EQ(CUpdater::Instance().checkTotal.load(), 0u);
  EXPECT_TRUE(report_->reports.empty());
  EXPECT_FALSE(Exists(UnpackFolder()));
}

TEST_F(UpdaterTest, IncompletePatchDoesNothing) {
  PatchInfo patch = game_.Patch();
  patch.Crc = 0;
  CUpdater::Instance().run(patch);
  EXPECT_TRUE(report_->reports.empty());
}

TEST_F(UpdaterTest, ArchiverMissing) {
  BuildPackage(FullIndex());
  {
    const ScopedSearchPath emptyPath(work_.Path());
    CUpdater::Instance().run(game_.Patch());
  }

  EXPECT_EQ(Codes(), (std::vector<UpdaterState>{Started, Unpacking, PrepareFailed}));
  EXPECT_TRUE(report_->statusTexts.empty());
  EXPECT_TRUE(installer_.BoxTexts().empty());
  EXPECT_FALSE(Exists(UnpackFolder()));
}

// The package's name names folders beside the installer; one that is no plain name could
// make the run unpack or delete elsewhere.
TEST_F(UpdaterTest, PackageNameThatIsNoPlainNameIsRefused) {
  PatchInfo patch = game_.Patch();
  patch.srcVersion = L"../../elsewhere";
  CUpdater::Instance().run(patch);
  EXPECT_EQ(Codes(), (std::vector<UpdaterState>{Started, Unpacking, PrepareFailed}));
  EXPECT_TRUE(installer_.BoxTexts().empty());
}

// The run empties the staging folder: an installer inside it, under the staging folder's
// name or, where names ignore case, under another spelling of it, is refused.
TEST(UpdaterPlacementTest, InstallerInsideTheStagingFolderIsRefused) {
  [[maybe_unused]] const HostTools hostTools{};
  std::vector<std::wstring> programFolders = {L"updates/installer"};
#ifdef _WIN32
  programFolders.push_back(L"updates/INSTALLER");
#endif
  for (const std::wstring& programFolder : programFolders) {
    GameLayout game({.programFolder = programFolder});
    InstallerRun installer(game);
    TempFolder work;
    const std::wstring baseName = PackageBaseName(game.Patch());
    WriteFile(work / (baseName + L"/" + baseName + L".xml"),
              "<Root><Patches><AddedFiles/><DeletedFiles/><PatchFiles/></Patches></Root>");
    ArchiveFolder(work.Path(), baseName, L"package.7z");
    game.WritePackage(ReadFile(work / L"package.7z"));

    CUpdater::Instance().run(game.Patch());

    EXPECT_EQ(CUpdater::Instance().state.load(), PrepareFailed) << platform::ToUtf8(programFolder);
    EXPECT_TRUE(Exists(game.PackagePath()));
    EXPECT_TRUE(Exists(game.InstallerPath()));
  }
}

// Nothing in the game folder changes when the package cannot be read.
TEST_F(UpdaterTest, UnreadablePackages) {
  struct Case {
    const char* name;
    std::string lists;
    std::wstring topFolder;
  };
  const Case cases[] = {
      {"no top folder of the package's name", FullIndex(), L"other"},
      {"index without its lists", "<AddedFiles/>", L""},
      {"index leaving the game folder",
       "<AddedFiles/><DeletedFiles><Patch SrcFile=\"..\\..\\x\"/></DeletedFiles>"
       "<PatchFiles/>",
       L""},
  };
  for (const Case& c : cases) {
    report_->reports.clear();
    report_->statusTexts.clear();
    BuildPackage(c.lists, c.topFolder);
    const auto before = GameFiles(game_.Root());

    CUpdater::Instance().run(game_.Patch());

    EXPECT_EQ(Codes(), (std::vector<UpdaterState>{Started, Unpacking, PrepareFailed})) << c.name;
    EXPECT_EQ(report_->statusTexts, std::vector<std::wstring>{L"(ParsePatchesIndexError)"})
        << c.name;
    EXPECT_EQ(GameFiles(game_.Root()), before) << c.name;
  }
  EXPECT_TRUE(installer_.BoxTexts().empty());
}

TEST_F(UpdaterTest, DamagedArchiveIsAnUnreadablePackage) {
  game_.WritePackage("7z\xBC\xAF\x27\x1C damaged");
  const auto before = GameFiles(game_.Root());

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(Codes(), (std::vector<UpdaterState>{Started, Unpacking, PrepareFailed}));
  EXPECT_EQ(report_->statusTexts, std::vector<std::wstring>{L"(ParsePatchesIndexError)"});
  EXPECT_EQ(GameFiles(game_.Root()), before);
}

TEST_F(UpdaterTest, ChangedGameFileStopsBeforeAnyChange) {
  BuildPackage(FullIndex());
  WriteFile(Game(L"bin/game.exe"), std::string(40000, 'g') + "version X");
  const auto before = GameFiles(game_.Root());

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(report_->reports.back(), (Report{FileStepFailed, 4, 0}));
  EXPECT_EQ(Codes(),
            (std::vector<UpdaterState>{Started, Unpacking, Counted, Checking, FileStepFailed}));
  EXPECT_EQ(
      installer_.BoxTexts(),
      std::vector<std::wstring>{L"[Installing_PatchErr " + Game(L"bin/game.exe") + L"] | [Error]"});
  EXPECT_EQ(GameFiles(game_.Root()), before);
  EXPECT_TRUE(Exists(UnpackFolder())) << "the unpacked package stays";
  EXPECT_TRUE(NothingHolds(Game(L"old.dll"))) << "held files are released";
}

TEST_F(UpdaterTest, GameFileInUseStopsBeforeAnyChange) {
  BuildPackage(FullIndex());
  const GameFileUser client(Game(L"old.dll"));
  const auto before = GameFiles(game_.Root());

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(Codes(),
            (std::vector<UpdaterState>{Started, Unpacking, Counted, Checking, FileStepFailed}));
  EXPECT_EQ(installer_.BoxTexts(), std::vector<std::wstring>{L"[Installing_FileFalid " +
                                                             Game(L"old.dll") + L"] | (Error)"});
  EXPECT_EQ(GameFiles(game_.Root()), before);
}

// A path both added and deleted, or added and patched: the other entry holds the game file
// when the added file is copied, and a held file refuses every other opener, the run's own
// copy included. The copy fails after its retries and the game file stays as it was.
TEST_F(UpdaterTest, AddedFileOntoAFileHeldForAnotherList) {
  struct Case {
    const char* name;
    std::string srcFile;
    std::wstring file;
    std::string otherLists;
  };
  const Case cases[] = {
      {"added and deleted", "old.dll", L"old.dll",
       "<DeletedFiles><Patch SrcFile=\"old.dll\"/></DeletedFiles><PatchFiles/>"},
      {"added and patched", "bin\\game.exe", L"bin/game.exe",
       "<DeletedFiles/><PatchFiles>" + PatchedSourceEntry("bin\\game.exe", "d\\game.exe.delta") +
           "</PatchFiles>"},
  };
  const auto before = GameFiles(game_.Root());
  for (const Case& c : cases) {
    BuildPackage("<AddedFiles><Patch SrcFile=\"" + c.srcFile + "\"/></AddedFiles>" + c.otherLists,
                 L"", {{c.file, "added content"}});
    report_->reports.clear();
    installer_.pauses.clear();
    const auto shown = static_cast<std::ptrdiff_t>(installer_.BoxTexts().size());

    CUpdater::Instance().run(game_.Patch());

    EXPECT_EQ(Codes(), (std::vector<UpdaterState>{Started, Unpacking, Counted, Checking, Applying,
                                                  FileStepFailed}))
        << c.name;
    EXPECT_EQ(installer_.pauses, kCopyPauses) << c.name;
    const auto boxes = installer_.BoxTexts();
    EXPECT_EQ(
        std::vector<std::wstring>(boxes.begin() + shown, boxes.end()),
        std::vector<std::wstring>{L"(CopyFileFailed)" + Unpacked(c.file) + L"(To)" + Game(c.file) +
                                  L"(SystemReturn)" + SystemErrorText(kHeldFile) + L" | (Error)"})
        << c.name;
    EXPECT_EQ(GameFiles(game_.Root()), before) << c.name;
  }
}

// Names as long as the file system takes, added and patched: through the unpack folder,
// the staging folder and into the game folder.
TEST_F(UpdaterTest, NamesNearTheFileSystemLimit) {
  const std::wstring added = std::wstring(82, L'长') + L".dat";
  const std::wstring patched = std::wstring(82, L'补') + L".exe";
  ASSERT_EQ(platform::ToUtf8(added).size(), 250u);
  WriteFile(Game(patched), kPatchedSource);
  WriteFile(work_ / L"targets/long", kPatchedTarget);
  EncodeDelta(Game(patched), work_ / L"targets/long", work_ / L"long.delta");
  BuildPackage("<AddedFiles><Patch SrcFile=\"" + platform::ToUtf8(added) +
                   "\"/></AddedFiles><DeletedFiles/>"
                   "<PatchFiles>" +
                   PatchedSourceEntry(platform::ToUtf8(patched), "long.delta") + "</PatchFiles>",
               L"", {{added, "added content"}, {L"long.delta", ReadFile(work_ / L"long.delta")}});

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(Codes().back(), Succeeded);
  EXPECT_TRUE(installer_.BoxTexts().empty());
  EXPECT_EQ(ReadFile(Game(added)), "added content");
  EXPECT_EQ(ReadFile(Game(patched)), kPatchedTarget);
}

#ifndef _WIN32
// POSIX modes.

// A rebuilt game program, and a script that an added file replaces, stay executable; a
// new file gets the mode of new files, whatever mode the package or the delta tool gave.
TEST_F(UpdaterTest, GameFilesKeepTheirModes) {
  const testing_support::ScopedUmask mask(027);
  WriteFile(Game(L"bin/start.sh"), "old script");
  chmod(platform::NativePath(Game(L"bin/start.sh")).c_str(), 0755);
  chmod(platform::NativePath(Game(L"bin/game.exe")).c_str(), 0755);
  BuildPackage(
      "<AddedFiles><Patch SrcFile=\"bin\\start.sh\"/><Patch SrcFile=\"data\\new files\\added "
      "1.txt\"/>"
      "</AddedFiles><DeletedFiles/><PatchFiles>" +
          PatchedSourceEntry("bin\\game.exe", "d\\game.exe.delta") + "</PatchFiles>",
      L"", {{L"bin/start.sh", "new script"}});

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(Codes().back(), Succeeded);
  EXPECT_EQ(ReadFile(Game(L"bin/game.exe")), kPatchedTarget);
  EXPECT_EQ(testing_support::ModeOf(Game(L"bin/game.exe")), 0755u);
  EXPECT_EQ(ReadFile(Game(L"bin/start.sh")), "new script");
  EXPECT_EQ(testing_support::ModeOf(Game(L"bin/start.sh")), 0755u);
  EXPECT_EQ(testing_support::ModeOf(Game(L"data/new files/added 1.txt")), 0640u);
}
#endif

// A deleted entry that names a folder passes its check, and its deletion, which leaves
// folders alone, is skipped.
TEST_F(UpdaterTest, DeletedEntryNamingAFolderIsSkipped) {
  std::string index = FullIndex();
  index.replace(index.find("<DeletedFiles>") + 14, 0, "<Patch SrcFile=\"数据\"/>");
  BuildPackage(index);

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(Codes().back(), Succeeded);
  EXPECT_TRUE(installer_.BoxTexts().empty());
  EXPECT_TRUE(ReadFile(Game(L"数据/空 间.pak")) == kPatchedTarget)
      << "the folder's file is patched";
  ASSERT_EQ(report_->log.size(), 8u);
  EXPECT_EQ(report_->log[2], L"[Installing_Deleted]" + Game(L"数据"));
}

#ifndef _WIN32
// POSIX copies of folders, links and limits of open files.

// An added entry that names a folder of the package passes its check and fails where a
// folder cannot be copied.
TEST_F(UpdaterTest, AddedEntryNamingAFolderFailsToCopy) {
  std::string index = FullIndex();
  index.replace(index.find("<AddedFiles>") + 12, 0, "<Patch SrcFile=\"data\\new files\"/>");
  BuildPackage(index);

  CUpdater::Instance().run(game_.Patch());

  EXPECT_EQ(Codes(), (std::vector<UpdaterState>{Started, Unpacking, Counted, Checking, Applying,
                                                FileStepFailed}));
  EXPECT_EQ(installer_.BoxTexts(),
            std::vector<std::wstring>{L"(CopyFileFailed)" + UnpackFolder() +
                                      L"/data/new files(To)" + Game(L"data/new files") +
                                      L"(SystemReturn)" + SystemErrorText(EISDIR) + L" | (Error)"});
  EXPECT_EQ(installer_.pauses, kCopyPauses);
  EXPECT_FALSE(Exists(Game(L"data/new files")));
}

// A game file to be patched that is a deleted file under another name is held by the run
// already: it cannot be read, as under Windows, and the run does not wait on itself.
TEST_F(UpdaterTest, PatchedGameFileThatIsADeletedOneUnderAnotherName) {
  namespace fs = boost::filesystem;
  using MakeLink = void (*)(const fs::path& patched, const fs::path& link);
  const MakeLink makeLinks[] = {
      [](const fs::path& patched, const fs::path& link) { fs::create_hard_link(patched, link); },
      [](const fs::path&, const fs::path& link) { fs::create_symlink("bin/game.exe", link); },
  };
  for (const MakeLink makeLink : makeLinks) {
    report_->reports.clear();
    const auto shown = static_cast<std::ptrdiff_t>(installer_.BoxTexts().size());
    fs::remove(platform::NativePath(Game(L"old.dll")));
    makeLink(platform::NativePath(Game(L"bin/game.exe")), platform::NativePath(Game(L"old.dll")));
    BuildPackage(FullIndex());
    const auto before = GameFiles(game_.Root());

    CUpdater::Instance().run(game_.Patch());

    EXPECT_EQ(Codes(),
              (std::vector<UpdaterState>{Started, Unpacking, Counted, Checking, FileStepFailed}));
    const auto boxes = installer_.BoxTexts();
    EXPECT_EQ(std::vector<std::wstring>(boxes.begin() + shown, boxes.end()),
              std::vector<std::wstring>{L"[Installing_PatchErr " + Game(L"bin/game.exe") +
                                        L"] | [Error]"});
    EXPECT_EQ(GameFiles(game_.Root()), before);
  }
}

// The soft limit of open files, lowered for the object's lifetime.
class ScopedOpenFileLimit {
 public:
  explicit ScopedOpenFileLimit(rlim_t soft) {
    getrlimit(RLIMIT_NOFILE, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = soft;
    setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~ScopedOpenFileLimit() { setrlimit(RLIMIT_NOFILE, &previous_); }
  ScopedOpenFileLimit(const ScopedOpenFileLimit&) = delete;
  ScopedOpenFileLimit& operator=(const ScopedOpenFileLimit&) = delete;

 private:
  rlimit previous_{};
};

// The lowest limit of open files that leaves room for exactly this many more: descriptors
// are taken lowest first, and the ones already open need not be contiguous.
rlim_t LimitAllowing(rlim_t more) {
  int limit = 0;
  for (rlim_t free = 0; free < more; ++limit) {
    if (fcntl(limit, F_GETFD) == -1) ++free;
  }
  return static_cast<rlim_t>(limit);
}

// More files to hold than the process may open: the check phase stops at the first file
// it cannot hold, whether that is a hold or the reading of a game file to be patched, and
// nothing has been changed.
TEST_F(UpdaterTest, MoreHeldFilesThanOpenFilesAllowed) {
  constexpr int kDeleted = 24;
  std::string deleted;
  for (int i = 0; i < kDeleted; ++i) {
    WriteFile(Game(L"old/" + std::to_wstring(i) + L".dat"), "old");
    deleted += "<Patch SrcFile=\"old\\" + std::to_string(i) + ".dat\"/>";
  }
  std::string index = FullIndex();
  index.replace(index.find("<DeletedFiles>") + 14, 0, deleted);
  BuildPackage(index);
  const std::wstring patchedDelta = UnpackFolder() + L"/d/game.exe.delta";
  // Held before the first patched entry: two added files, the generated files and old.dll.
  constexpr rlim_t kHeldBeforePatches = 2 + kDeleted + 1;
  struct Case {
    rlim_t holdsAllowed;
    std::wstring refused;
  };
  const Case cases[] = {{10, Game(L"old/8.dat")},
                        {kHeldBeforePatches, Game(L"bin/game.exe")},
                        {kHeldBeforePatches + 1, patchedDelta}};
  const auto before = GameFiles(game_.Root());
  for (const Case& c : cases) {
    report_->reports.clear();
    const auto shown = static_cast<std::ptrdiff_t>(installer_.BoxTexts().size());
    {
      // One more for the run's own lock on the game folder.
      const ScopedOpenFileLimit limit(LimitAllowing(c.holdsAllowed + 1));
      CUpdater::Instance().run(game_.Patch());
    }
    EXPECT_EQ(Codes(),
              (std::vector<UpdaterState>{Started, Unpacking, Counted, Checking, FileStepFailed}));
    const auto boxes = installer_.BoxTexts();
    EXPECT_EQ(std::vector<std::wstring>(boxes.begin() + shown, boxes.end()),
              std::vector<std::wstring>{L"[Installing_FileFalid " + c.refused + L"] | (Error)"});
    EXPECT_EQ(GameFiles(game_.Root()), before);
  }
  EXPECT_TRUE(testing_support::OtherProcessCanOpenAndLock(Game(L"old.dll")))
      << "held files are released";
}

#endif

}  // namespace
