/*
 * Builds real packages from an old and a new game folder and checks them the way the installer
 * would. Each test writes files under temp_/old and temp_/new and calls BuildPackage through Pack,
 * which collects warnings. It then unpacks the 7z archive with the real 7z, reads the patch index,
 * and decodes every delta with the real xdelta3 against the old file. The parameterized failure
 * tests arrange one bad input each, then check that a PackError is thrown and that the output
 * folder holds only the untouched manifest.
 */
#include "package_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <utility>

#include "config/launcher_manifest.h"
#include "engine/crc32.h"
#include "engine/file_utils.h"
#include "engine/patch_index.h"
#include "pack_error.h"
#include "platform/path.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "support/scoped_search_path.h"
#include "support/temp_folder.h"
#include "tool_failure.h"

namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScopedSearchPath;
using testing_support::TempFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// The same seed always gives the same bytes, so two calls with seed 2 produce identical files.
// Each draw is a 32-bit number cut down to its low byte.
std::string RandomBytes(std::size_t length, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(length, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// The package's index as the installer reads it.
PatchIndex ReadPackageIndex(const std::wstring& top) {
  PatchIndex index;
  // The index sits at the package's top folder, named after the two versions.
  EXPECT_TRUE(ParsePatchIndex(index, platform::JoinPath(top, L"1.0-1.1.xml")));
  return index;
}

std::vector<std::wstring> SrcFiles(const std::vector<PatchEntry>& entries) {
  std::vector<std::wstring> paths;
  for (const PatchEntry& entry : entries) paths.push_back(entry.SrcFile);
  return paths;
}

// The manifest as the installer reads it; the installer's own copy is left empty, as it was.
LauncherManifest ReadManifest(const std::wstring& path) {
  EXPECT_TRUE(LoadManifest(path));
  // LoadManifest fills the process-wide instance. exchange moves its content out and leaves a
  // default-constructed one, so a later load in the same process starts from nothing.
  return std::exchange(LauncherManifest::Instance(), LauncherManifest());
}

// Every file under folder, relative to it.
std::vector<std::string> FilesUnder(const std::wstring& folder) {
  // Sorted relative names, so the comparison does not depend on the order the directory is walked
  // in.
  const fs::path root(platform::NativePath(folder));
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Only regular files are collected, so empty folders do not show up.
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(root).string());
  }
  std::ranges::sort(files);
  return files;
}

class PackageBuilderTest : public testing::Test {
 public:
  // operator/ treats '\' as a separator, so tests can write game-style paths such as
  // L"data\\maps\\x.bin" on any system.
  std::wstring Old(const std::wstring& relative) const { return temp_ / (L"old\\" + relative); }
  std::wstring New(const std::wstring& relative) const { return temp_ / (L"new\\" + relative); }
  std::wstring OutputFolder() const { return temp_ / L"out"; }

  void WriteBoth(const std::wstring& relative, const std::string& bytes) {
    WriteFile(Old(relative), bytes);
    WriteFile(New(relative), bytes);
  }

  // The manifest lives in the output folder, which the failure tests rely on when they expect it
  // to be the only thing left there.
  PackRequest Request() const {
    return PackRequest{.oldFolder = temp_ / L"old",
                       .newFolder = temp_ / L"new",
                       .fromVersion = L"1.0",
                       .toVersion = L"1.1",
                       .outputFolder = OutputFolder(),
                       .manifestPath = temp_ / L"out\\index.xml",
                       .jobs = 2};
  }

  PackSummary Pack(const PackRequest& request) {
    // Every warning is kept in warnings_ for Warned to search.
    return BuildPackage(request,
                        [this](const std::wstring& warning) { warnings_.push_back(warning); });
  }

  // Unpacks the package as the installer does; answers its top folder.
  std::wstring Unpack(const PackSummary& summary) {
    const std::wstring folder = temp_ / L"unpacked";
    // The archive is expected to hold a single top folder named after the version pair. The
    // returned path points there.
    EXPECT_EQ(
        platform::System().RunProgram(platform::FindProgram(L"7z"),
                                      {L"x", summary.packagePath, L"-o" + folder}, temp_.Path()),
        0);
    return platform::JoinPath(folder, L"1.0-1.1");
  }

  std::string Decoded(const std::wstring& source, const std::wstring& delta) {
    const std::wstring output = temp_ / L"decoded";
    // Removed first, so a failed decode cannot leave the previous entry's output to be read back
    // as this one's.
    std::filesystem::remove(platform::NativePath(output));
    // The delta is decoded with the old file as its source, writing to temp_/decoded.
    EXPECT_EQ(platform::System().RunProgram(platform::FindProgram(L"xdelta3"),
                                            {L"-d", L"-s", platform::WithNativeSeparators(source),
                                             platform::WithNativeSeparators(delta), output},
                                            temp_.Path()),
              0);
    return ReadFile(output);
  }

  bool Warned(const std::wstring& fragment) const {
    // Matches a fragment anywhere in any warning, so tests need not spell out a whole message.
    return std::ranges::any_of(
        warnings_, [&](const std::wstring& w) { return w.find(fragment) != std::wstring::npos; });
  }

  TempFolder temp_;
  std::vector<std::wstring> warnings_;
};

TEST_F(PackageBuilderTest, PackageAddsDeletesAndRebuildsExactlyTheChangedFiles) {
  // Cases set up: two unchanged files, a large file changed in the middle and grown by "tail", a
  // file of equal length that differs only in its last byte, a deleted file, an added file under
  // Chinese folder and file names, and three changed configuration files.
  WriteBoth(L"Launcher.exe", "launcher");
  WriteBoth(L"data\\same.bin", RandomBytes(70000, 1));
  WriteFile(Old(L"data\\maps\\forest.bin"), RandomBytes(300000, 2));
  // Seed 2 repeats the old content. Bytes 1000 to 5999 are then replaced with seed-3 bytes.
  std::string forest = RandomBytes(300000, 2);
  forest.replace(1000, 5000, RandomBytes(5000, 3));
  WriteFile(New(L"data\\maps\\forest.bin"), forest + "tail");
  WriteFile(Old(L"data\\equal-length.txt"), "abcdef");  // same length, other content
  WriteFile(New(L"data\\equal-length.txt"), "abcdeg");
  WriteFile(Old(L"config\\Launcher.cfg"), "<Launcher>old</Launcher>");
  WriteFile(New(L"config\\Launcher.cfg"), "<Launcher>new</Launcher>");
  WriteFile(Old(L"textures\\sky.dds"), "sky");
  WriteFile(New(L"textures\\天空\\云.dds"), "clouds");
  WriteFile(Old(L"profile\\Launcher.cfg"), "<CurClientVersion>1.0</CurClientVersion>");
  WriteFile(New(L"profile\\Launcher.cfg"), "<CurClientVersion>1.1</CurClientVersion>");
  WriteFile(Old(L"zz.dat"), "sorted after the profile folder");
  WriteFile(New(L"zz.dat"), "sorted after the profile folder, changed");

  const PackSummary summary = Pack(Request());
  // The package path is joined with '/' and named "<from>-<to>.7z".
  EXPECT_EQ(summary.packagePath, OutputFolder() + L"/1.0-1.1.7z");
  EXPECT_TRUE(warnings_.empty());

  const std::wstring top = Unpack(summary);
  const PatchIndex index = ReadPackageIndex(top);
  // Only the new Chinese-named file is added. Its directory, which is new too, gets no entry of
  // its own.
  EXPECT_EQ(SrcFiles(index.AddedFiles), std::vector<std::wstring>{L"textures\\天空\\云.dds"});
  EXPECT_EQ(ReadFile(platform::JoinPath(top, L"textures/天空/云.dds")), "clouds");
  EXPECT_EQ(SrcFiles(index.DeletedFiles), std::vector<std::wstring>{L"textures\\sky.dds"});
  // The five changed files. The unchanged Launcher.exe and data\same.bin get no entry.
  ASSERT_EQ(index.PatchFiles.size(), 5u);
  for (const PatchEntry& entry : index.PatchFiles) {
    const std::wstring& game = entry.SrcFile;
    // Each delta's name mirrors the game path under the deltas folder, with ".xd3" appended.
    EXPECT_EQ(entry.PatchFile, L"deltas\\" + game + L".xd3");
    EXPECT_EQ(entry.SrcSize, FileLength(Old(game)));
    EXPECT_EQ(entry.SrcCrc, FileCrc32(Old(game)));
    EXPECT_TRUE(entry.HasDest) << game;
    EXPECT_EQ(entry.DestSize, FileLength(New(game))) << game;
    EXPECT_EQ(entry.DestCrc, FileCrc32(New(game))) << game;
    // The delta has to rebuild the new file byte for byte from the old one.
    EXPECT_EQ(Decoded(Old(game),
                      platform::JoinPath(top, platform::WithNativeSeparators(entry.PatchFile))),
              ReadFile(New(game)))
        << game;
  }
  // Path order, but for the file naming the version, which the package switches after every
  // other file it orders, so an interrupted update can be resumed. The installer's reader
  // then moves the launcher configuration to the very end.
  EXPECT_EQ(
      SrcFiles(index.PatchFiles),
      (std::vector<std::wstring>{L"data\\equal-length.txt", L"data\\maps\\forest.bin", L"zz.dat",
                                 L"profile\\Launcher.cfg", L"config\\Launcher.cfg"}));

  // Size and Crc describe the archive file itself, which is what the manifest records.
  EXPECT_EQ(summary.patch.Size, FileLength(summary.packagePath));
  EXPECT_EQ(summary.patch.Crc, FileCrc32(summary.packagePath));
  std::vector<std::string> outputFiles;
  // A plain listing of the output folder, so leftovers from the build would show up here.
  for (const auto& entry : fs::directory_iterator(platform::NativePath(OutputFolder()))) {
    outputFiles.push_back(entry.path().filename().string());
  }
  std::ranges::sort(outputFiles);
  EXPECT_EQ(outputFiles, (std::vector<std::string>{"1.0-1.1.7z", "index.xml"}));
}

TEST_F(PackageBuilderTest, ManifestKeepsItsOtherEntriesAndGetsThePackageFigures) {
  // The manifest below already has a 1.0 to 1.1 client entry with stale figures. Packing has to
  // update that entry rather than add one.
  WriteFile(Old(L"a.txt"), "one");
  WriteFile(New(L"a.txt"), "two");
  WriteFile(
      temp_ / L"out\\index.xml",
      "<?xml version=\"1.0\"?>\n<!-- published by the launcher team -->\n<root>\n"
      "  <launcher><patch srcVersion=\"2.0\" destVersion=\"2.1\"/></launcher>\n"
      "  <client>\n"
      "    <patch srcVersion=\"0.9\" destVersion=\"1.0\" Size=\"77\" Crc=\"88\"/>\n"
      "    <patch srcVersion=\"1.0\" destVersion=\"1.1\" Size=\"1\" Crc=\"2\" Note=\"kept\"/>\n"
      "  </client>\n</root>\n");

  const PackSummary summary = Pack(Request());
  // Packing the same versions again gives the same package and leaves the manifest as it is.
  const std::string manifestBytes = ReadFile(temp_ / L"out\\index.xml");
  // The same inputs packed twice must give the same size and CRC, otherwise the manifest would be
  // rewritten.
  const PackSummary again = Pack(Request());
  EXPECT_EQ(again.patch.Size, summary.patch.Size);
  EXPECT_EQ(again.patch.Crc, summary.patch.Crc);
  // Byte for byte, including layout, since nothing in it had to change.
  EXPECT_EQ(ReadFile(temp_ / L"out\\index.xml"), manifestBytes);

  // What the installer does not read stays as the publisher wrote it.
  EXPECT_NE(manifestBytes.find("<!-- published by the launcher team -->"), std::string::npos)
      << manifestBytes;
  EXPECT_NE(manifestBytes.find("Note=\"kept\""), std::string::npos) << manifestBytes;

  const LauncherManifest manifest = ReadManifest(temp_ / L"out\\index.xml");
  ASSERT_EQ(manifest.launcherPatches.size(), 1u);
  // The launcher section is left as it was.
  EXPECT_EQ(manifest.launcherPatches[0].destVersion, L"2.1");
  // Updated in place: no entry appended.
  ASSERT_EQ(manifest.clientPatches.size(), 2u);
  // The 0.9 entry keeps its own figures.
  EXPECT_EQ(manifest.clientPatches[0].Size, 77u);
  const PatchInfo& updated = manifest.clientPatches[1];
  EXPECT_EQ(updated.destVersion, L"1.1");
  // The 1.0 to 1.1 entry now carries the real package's figures in place of Size 1 and Crc 2.
  EXPECT_EQ(updated.Size, summary.patch.Size);
  EXPECT_EQ(updated.Crc, summary.patch.Crc);
}

TEST_F(PackageBuilderTest, WarnsAboutWhatThePackageCannotCarry) {
  // A changed server list under profile. The package has to warn about it and leave it out.
  WriteFile(Old(L"profile\\ServerList.ini"), "server=old");
  WriteFile(New(L"profile\\ServerList.ini"), "server=players-own");
  WriteFile(New(L"readme.txt"), "x");
  // Both odd names below are made through the native narrow path, because the wide helpers cannot
  // spell them.
  const std::string newFolder = platform::NativePath(temp_ / L"new");
  // On this system "back\slash.txt" is a single file name. The index uses '\' as its separator, so
  // the package cannot name this file.
  std::ofstream(newFolder + "/back\\slash.txt") << "one name holding a backslash";
  // \xe9 on its own is not a valid UTF-8 byte sequence.
  std::ofstream(newFolder + "/latin1-\xe9.txt") << "a name that is not UTF-8";

  const PackSummary summary = Pack(Request());

  EXPECT_TRUE(Warned(L"profile\\ServerList.ini, which the installer never patches"));
  EXPECT_TRUE(Warned(L"back\\slash.txt"));
  EXPECT_TRUE(Warned(L"latin1-"));
  const std::wstring top = Unpack(summary);
  const PatchIndex index = ReadPackageIndex(top);
  // Neither the odd names nor the server list is carried; only readme.txt is added.
  EXPECT_EQ(SrcFiles(index.AddedFiles), std::vector<std::wstring>{L"readme.txt"});
  EXPECT_TRUE(index.PatchFiles.empty());
  // The installer's reader drops a server list by itself: the package must not carry one.
  EXPECT_EQ(FilesUnder(top), (std::vector<std::string>{"1.0-1.1.xml", "readme.txt"}));
}

// Added and deleted files are applied before any patch: the version would change first.
TEST_F(PackageBuilderTest, WarnsWhenTheVersionFileIsAddedOrDeleted) {
  WriteBoth(L"Launcher.exe", "launcher");
  // Exists only in the new version, so the package would add it.
  WriteFile(New(L"profile\\Launcher.cfg"), "<CurClientVersion>1.1</CurClientVersion>");
  Pack(Request());
  EXPECT_TRUE(Warned(L"adds profile\\Launcher.cfg instead of patching it")) << warnings_.size();

  warnings_.clear();
  // Moving the folder makes the file exist only in the old version, so the second pack would
  // delete it.
  fs::rename(platform::NativePath(New(L"profile")), platform::NativePath(Old(L"profile")));
  Pack(Request());
  EXPECT_TRUE(Warned(L"deletes profile\\Launcher.cfg instead of patching it")) << warnings_.size();
}

TEST_F(PackageBuilderTest, DeltasMoveAsideForAnAddedFolderOfTheSameName) {
  // A single real change, so the index has one delta to place.
  WriteFile(Old(L"a.txt"), "one");
  WriteFile(New(L"a.txt"), "two");
  // A game folder whose name differs from the delta folder only in case. The deltas then go to
  // "deltas-1".
  WriteFile(New(L"Deltas\\readme.txt"), "a game folder of that name");

  const PatchIndex index = ReadPackageIndex(Unpack(Pack(Request())));

  ASSERT_EQ(index.PatchFiles.size(), 1u);
  EXPECT_EQ(index.PatchFiles[0].PatchFile, L"deltas-1\\a.txt.xd3");
  EXPECT_EQ(SrcFiles(index.AddedFiles), std::vector<std::wstring>{L"Deltas\\readme.txt"});
}

struct FailureCase {
  // Shown as the test's name.
  const char* name;
  // Runs after the fixture has written its files and before packing, so it can change the request
  // or the folders.
  std::function<void(PackageBuilderTest&, PackRequest&)> arrange;
  const char* messageFragment;
  // When set, PATH is narrowed to a folder holding only this tool.
  const char* onlyToolOnPath = nullptr;  // the other one goes missing
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class PackageFailureTest : public PackageBuilderTest,
                           public testing::WithParamInterface<FailureCase> {
 public:
  std::string FolderWithTool(const char* tool) const {
    // temp_/bin, holding one symlink to the tool as it is found on the current PATH.
    const std::string folder = platform::NativePath(temp_ / L"bin");
    fs::create_directories(folder);
    // FindProgram runs here, before the search path is replaced, so the tool can still be found.
    fs::create_symlink(platform::NativePath(platform::FindProgram(platform::FromUtf8Lossy(tool))),
                       folder + "/" + tool);
    return folder;
  }

  using PackageBuilderTest::New;
  using PackageBuilderTest::Old;
  using PackageBuilderTest::temp_;
};

TEST_P(PackageFailureTest, FailsClearlyAndLeavesTheOutputAsItWas) {
  WriteFile(Old(L"a.txt"), "one");
  WriteFile(New(L"a.txt"), "two");
  // An added file, so a failing pack would also have had something to copy.
  WriteFile(New(L"b.txt"), "added");
  const std::string manifest = "<root><launcher/><client/></root>";
  WriteFile(temp_ / L"out\\index.xml", manifest);
  PackRequest request = Request();
  // Applies the case's change to the fixture and the request.
  GetParam().arrange(*this, request);
  std::optional<ScopedSearchPath> searchPath;
  // FolderWithTool is evaluated before ScopedSearchPath takes over PATH, so its FindProgram still
  // sees the original search path.
  if (GetParam().onlyToolOnPath)
    searchPath.emplace(platform::WidePath(FolderWithTool(GetParam().onlyToolOnPath)));

  try {
    Pack(request);
    // Reached only if Pack returned. An exception of any other type than PackError escapes and
    // fails the test.
    ADD_FAILURE() << "no error";
  } catch (const PackError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().messageFragment), std::string::npos)
        << error.what();
  }
  std::vector<fs::path> left;
  for (const auto& entry : fs::recursive_directory_iterator(platform::NativePath(OutputFolder()))) {
    left.push_back(entry.path());
  }
  // The recursive listing has to show exactly the manifest: no package, no deltas and no
  // half-built folders.
  EXPECT_EQ(left, std::vector<fs::path>{platform::NativePath(temp_ / L"out\\index.xml")});
  // The manifest's bytes are unchanged.
  EXPECT_EQ(ReadFile(temp_ / L"out\\index.xml"), manifest);
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, PackageFailureTest,
    testing::Values(
        FailureCase{"MissingOldFolder", [](auto&, PackRequest& r) { r.oldFolder += L"-missing"; },
                    "is not a folder"},
        FailureCase{"EqualVersions", [](auto&, PackRequest& r) { r.toVersion = r.fromVersion; },
                    "both \"1.0\""},
        FailureCase{"VersionWithSeparator", [](auto&, PackRequest& r) { r.toVersion = L"1/1"; },
                    "cannot be a version"},
        FailureCase{"UnwritableOutput",
                    [](PackageBuilderTest& t, PackRequest& r) {
                      // A plain file where the output folder's parent should be, so the folder
                      // cannot be created.
                      WriteFile(t.temp_ / L"blocker", "a file where a folder should be");
                      // The output folder is placed beneath the file.
                      r.outputFolder = t.temp_ / L"blocker\\packages";
                    },
                    "cannot write"},
        FailureCase{"UnwritableManifest",
                    [](PackageBuilderTest& t, PackRequest& r) {
                      // The manifest's folder does not exist.
                      r.manifestPath = t.temp_ / L"missing\\index.xml";
                    },
                    "cannot write"},
        FailureCase{"Missing7z", [](auto&, PackRequest&) {}, "7z was found neither", "xdelta3"},
        FailureCase{"MissingXdelta3", [](auto&, PackRequest&) {}, "xdelta3 was found neither",
                    "7z"},
        FailureCase{"FileTooLargeForTheIndex",
                    [](PackageBuilderTest& t, PackRequest&) {
                      WriteFile(t.New(L"video\\intro.bik"), "");
                      // 2^32 is 4294967296 bytes, one more than the 4294967295 named in the
                      // expected message.
                      fs::resize_file(platform::NativePath(t.New(L"video\\intro.bik")),
                                      std::uint64_t{1} << 32);
                    },
                    "at most 4294967295 bytes"},
        FailureCase{"FileBecomesFolder",
                    [](PackageBuilderTest& t, PackRequest&) {
                      // data is a file in the old version and a folder in the new one.
                      WriteFile(t.Old(L"data"), "a file");
                      // Writing here creates new\data as a folder.
                      WriteFile(t.New(L"data\\inside.bin"), "now a folder");
                    },
                    "a file in one version and a folder in the other"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
