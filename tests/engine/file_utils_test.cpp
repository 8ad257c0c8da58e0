/*
 * Exercises the engine's file helpers on real files in temporary folders: length and difference
 * checks, copy and move replacement, deletion of files and folder trees, and creation of parent
 * folders. The copy and move replacements share one function-pointer signature, so the
 * kReplacements table lets each replacement test run the same steps against both and tag any
 * failure with the name. Small helpers call stat and chmod through platform::NativePath, because
 * the engine works on wide paths while the POSIX calls take the native byte form. Tests that
 * change process-wide state, the umask or the current folder, do so through scoped guards that
 * restore it when the test ends.
 */
#include "engine/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "engine/crc32.h"
#include "platform/exclusive_file.h"
#include "platform/file_lock.h"
#include "platform/path.h"
#include "platform/system.h"
#include "support/scoped_current_folder.h"
#include "support/scoped_umask.h"
#include "support/temp_folder.h"

namespace {

using testing_support::Exists;
using testing_support::ModeOf;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

using FileReplacement = bool (*)(const std::wstring& source, const std::wstring& destination);
// Each entry pairs a label, streamed into failure messages, with the function under test; loops
// over this array check that copy and move give the same outcome.
const std::pair<const char*, FileReplacement> kReplacements[] = {{"copy", CopyFileReplacing},
                                                                 {"move", MoveFileReplacing}};

// The return value of ::stat is ignored; info starts zero-initialized, so callers get zeros for
// every field the call does not fill in.
struct stat StatusOf(const std::wstring& path) {
  struct stat info {};
  ::stat(platform::NativePath(path).c_str(), &info);
  return info;
}

// chmod's result is ignored; callers pass paths they have just written.
void SetMode(const std::wstring& path, mode_t mode) {
  ::chmod(platform::NativePath(path).c_str(), mode);
}

TEST(FileLength, MeasuresFilesAndRefusesFoldersAndMissingPaths) {
  TempFolder folder;
  WriteFile(folder / L"five", "12345");
  // A missing path and a folder both give 0, the same as an empty file, so a length of 0 alone
  // does not show that a file exists.
  EXPECT_EQ(FileLength(folder / L"five"), 5);
  EXPECT_EQ(FileLength(folder / L"missing"), 0);
  EXPECT_EQ(FileLength(folder.Path()), 0);
}

TEST(FileLength, HugeFileNeverMatchesA32BitLengthByWrapAround) {
  TempFolder folder;
  const std::wstring path = folder / L"sparse";
  // 2^32 + 1000 = 4294968296 bytes; cut to 32 bits this becomes exactly 1000, the length that the
  // checks below must not accept.
  const std::int64_t length = (std::int64_t{1} << 32) + 1000;
  {
    // ftruncate extends the file without writing any data, so on file systems with sparse files
    // the test needs little real disk space.
    const int fd = ::open(platform::NativePath(path).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, length), 0);
    ::close(fd);
  }
  EXPECT_EQ(FileLength(path), length);
  EXPECT_FALSE(LengthMatches(FileLength(path), 1000));
  // Differs on length alone; the CRC of 4 GiB is never read.
  EXPECT_TRUE(FileDiffers(path, 1000, 0));
}

// A missing file differs whatever length and CRC are given, a wrong length differs even when the
// CRC is right, and only when both match does FileDiffers return false.
TEST(FileDiffers, ChecksExistenceThenLengthThenCrc) {
  TempFolder folder;
  WriteFile(folder / L"abc", "abc");
  // crc is the value that the final expectation shows FileDiffers accepting for the content abc;
  // crc + 1 stands in for any other CRC.
  const std::uint32_t crc = 0xE9F4BE4Bu;
  EXPECT_TRUE(FileDiffers(folder / L"missing", 0, 0));
  EXPECT_TRUE(FileDiffers(folder / L"abc", 4, crc));
  EXPECT_TRUE(FileDiffers(folder / L"abc", 3, crc + 1));
  EXPECT_FALSE(FileDiffers(folder / L"abc", 3, crc));
}

TEST(CopyFileReplacing, ReplacesTheDestination) {
  TempFolder folder;
  WriteFile(folder / L"source", "new content");
  // The destination starts out longer than the source, so a copy that wrote over it in place
  // without truncating would leave old trailing bytes and fail the comparison.
  WriteFile(folder / L"destination", "old content that is longer");
  ASSERT_TRUE(CopyFileReplacing(folder / L"source", folder / L"destination"));
  EXPECT_EQ(ReadFile(folder / L"destination"), "new content");
}

// The source's mode is the package's business, not the game's.
TEST(CopyFileReplacing, NewFileGetsTheModeOfNewFiles) {
  // 0640 is 0666 with the bits of 027 cleared, while the source's 0751 masked the same way would
  // give 0750, so the expected mode shows the umask decided it rather than the source.
  const testing_support::ScopedUmask mask(027);
  TempFolder folder;
  WriteFile(folder / L"source", "new");
  SetMode(folder / L"source", 0751);
  ASSERT_TRUE(CopyFileReplacing(folder / L"source", folder / L"destination"));
  EXPECT_EQ(ModeOf(folder / L"destination"), 0640u);
}

TEST(CopyFileReplacing, CopiesNonAsciiNamesAndLargeFiles) {
  TempFolder folder;
  // The odd length of 5 MiB plus 7 bytes and the single changed byte make a truncated, padded or
  // shifted copy fail the comparison.
  std::string bytes(5 * (1 << 20) + 7, 'q');
  bytes[12345] = 'x';
  WriteFile(folder / L"源文件 one", bytes);
  ASSERT_TRUE(CopyFileReplacing(folder / L"源文件 one", folder / L"目标"));
  EXPECT_EQ(ReadFile(folder / L"目标"), bytes);
}

TEST(MoveFileReplacing, ReplacesTheDestinationWithTheSourceItself) {
  TempFolder folder;
  WriteFile(folder / L"源 staging", "rebuilt");
  // The destination lies in a subfolder, so the move changes folders and not just the name.
  WriteFile(folder / L"game/目标", "old content that is longer");
  // The inode is recorded before the move; finding the same inode at the destination afterwards
  // shows the file itself was renamed, which a copy could not produce.
  const ino_t source = StatusOf(folder / L"源 staging").st_ino;
  ASSERT_TRUE(MoveFileReplacing(folder / L"源 staging", folder / L"game/目标"));
  EXPECT_EQ(ReadFile(folder / L"game/目标"), "rebuilt");
  EXPECT_FALSE(Exists(folder / L"源 staging"));
  EXPECT_EQ(StatusOf(folder / L"game/目标").st_ino, source) << "moved, not copied";
}

// A rebuilt game program must stay executable: the replacement takes over the replaced
// file's mode, and its owner and group as far as the process may give them (root may).
TEST(ReplacingFileOperations, ReplacementKeepsTheModeOwnerAndGroupOfTheReplacedFile) {
  for (const auto& [name, replace] : kReplacements) {
    // A fresh TempFolder on each pass keeps the two replacements from seeing each other's files.
    TempFolder folder;
    WriteFile(folder / L"source", "new");
    WriteFile(folder / L"game.sh", "old");
    // The source is 0600 and the replaced file 0755, so an expected 0755 can only have come from
    // the replaced file.
    SetMode(folder / L"source", 0600);
    SetMode(folder / L"game.sh", 0755);
    // Only root can give a file another owner; for other users the file keeps their own uid and
    // gid, and the comparisons then check that these are unchanged.
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(platform::NativePath(folder / L"game.sh").c_str(), 4321, 8765), 0);
    }
    const struct stat replaced = StatusOf(folder / L"game.sh");

    ASSERT_TRUE(replace(folder / L"source", folder / L"game.sh")) << name;
    const struct stat replacement = StatusOf(folder / L"game.sh");
    EXPECT_EQ(ReadFile(folder / L"game.sh"), "new") << name;
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits of st_mode.
    EXPECT_EQ(replacement.st_mode & 07777, 0755u) << name;
    EXPECT_EQ(replacement.st_uid, replaced.st_uid) << name;
    EXPECT_EQ(replacement.st_gid, replaced.st_gid) << name;
  }
}

// 255 bytes, the longest name that ext4 and most Linux file systems accept.
TEST(ReplacingFileOperations, NamesAsLongAsTheFileSystemAllows) {
  // Each '长' takes three bytes in UTF-8, so 84 of them plus abc come to 252 + 3 = 255 bytes, which
  // the assertion confirms.
  const std::wstring longest = std::wstring(84, L'长') + L"abc";
  ASSERT_EQ(platform::NativePath(longest).size(), 255u);
  for (const auto& [name, replace] : kReplacements) {
    TempFolder folder;
    WriteFile(folder / (L"first/" + longest), "first");
    WriteFile(folder / (L"second/" + longest), "second");
    // The first call creates the destination and the second replaces it, so both the new-file case
    // and the replacing case are tried with a maximal name.
    EXPECT_TRUE(replace(folder / (L"first/" + longest), folder / longest)) << name << ": new";
    EXPECT_TRUE(replace(folder / (L"second/" + longest), folder / longest))
        << name << ": replacing";
    EXPECT_EQ(ReadFile(folder / longest), "second") << name;
  }
}

// Refused as a Windows copy refuses the file it opens to replace: without write bits
// (access denied, even for root), or held or locked by anyone, this process included
// (busy). The destination stays as it was and the source stays.
TEST(ReplacingFileOperations, DestinationThatWindowsWouldRefuse) {
  // refuse puts the destination into a refusing state and returns an owner whose release ends that
  // state; shared_ptr<void> can hold any owner type, and the mode case returns an empty pointer
  // because it has nothing to release.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<void>(const std::wstring& path)> refuse;
    int error;
  };
  const Case cases[] = {
      {"no write bits",
       [](const std::wstring& path) {
         SetMode(path, 0444);
         return std::shared_ptr<void>();
       },
       EACCES},
      {"held",
       [](const std::wstring& path) { return std::make_shared<platform::ExclusiveFile>(path); },
       EBUSY},
      {"locked",
       [](const std::wstring& path) { return std::make_shared<platform::FileLock>(path); }, EBUSY},
  };
  for (const Case& c : cases) {
    for (const auto& [name, replace] : kReplacements) {
      TempFolder folder;
      WriteFile(folder / L"source", "new");
      WriteFile(folder / L"destination", "old");
      auto refusal = c.refuse(folder / L"destination");
      EXPECT_FALSE(replace(folder / L"source", folder / L"destination")) << c.name << ", " << name;
      // The error code is read right after the failed call and depends on the case: EACCES for
      // missing write bits, EBUSY for a held or locked file.
      EXPECT_EQ(platform::LastErrorCode(), static_cast<std::uint32_t>(c.error))
          << c.name << ", " << name;
      refusal.reset();  // reading a held file would wait for the kernel to break its lease
      // Checking both files shows that a refused replacement neither truncated the destination nor
      // used up the source, which matters for the move.
      EXPECT_EQ(ReadFile(folder / L"destination"), "old") << c.name << ", " << name;
      EXPECT_EQ(ReadFile(folder / L"source"), "new") << c.name << ", " << name;
    }
  }
}

// A missing source, or a destination folder that does not exist: false with the
// system's error, and the source and the destination as they were.
TEST(ReplacingFileOperations, FailureLeavesSourceAndDestination) {
  for (const auto& [name, replace] : kReplacements) {
    TempFolder folder;
    WriteFile(folder / L"destination", "old");
    // The first failure comes from the missing source and the second from the destination's
    // missing folder; both report ENOENT.
    EXPECT_FALSE(replace(folder / L"missing", folder / L"destination")) << name;
    EXPECT_EQ(platform::LastErrorCode(), static_cast<std::uint32_t>(ENOENT)) << name;
    EXPECT_EQ(ReadFile(folder / L"destination"), "old") << name;
    WriteFile(folder / L"source", "x");
    EXPECT_FALSE(replace(folder / L"source", folder / L"nowhere/destination")) << name;
    EXPECT_EQ(platform::LastErrorCode(), static_cast<std::uint32_t>(ENOENT)) << name;
    EXPECT_EQ(ReadFile(folder / L"source"), "x") << name;
  }
}

TEST(MoveFileReplacing, FolderInTheWayLeavesSourceAndFolder) {
  TempFolder folder;
  WriteFile(folder / L"source", "x");
  WriteFile(folder / L"taken/inside", "kept");
  // A folder standing at the destination path makes the move fail, and both its contents and the
  // source survive.
  EXPECT_FALSE(MoveFileReplacing(folder / L"source", folder / L"taken"));
  EXPECT_EQ(ReadFile(folder / L"taken/inside"), "kept");
  EXPECT_EQ(ReadFile(folder / L"source"), "x");
}

TEST(DeleteExistingFile, DeletesFilesOnly) {
  TempFolder folder;
  WriteFile(folder / L"file", "x");
  WriteFile(folder / L"sub/keep", "x");
  // A missing path and a folder both give false, and the folder keeps its file.
  EXPECT_FALSE(DeleteExistingFile(folder / L"missing"));
  EXPECT_FALSE(DeleteExistingFile(folder / L"sub"));
  EXPECT_TRUE(Exists(folder / L"sub/keep"));
  EXPECT_TRUE(DeleteExistingFile(folder / L"file"));
  EXPECT_FALSE(Exists(folder / L"file"));
}

TEST(DeleteFolderTree, DeletesTheTreeButNothingALinkPointsTo) {
  TempFolder outside;
  WriteFile(outside / L"precious", "keep me");
  TempFolder folder;
  WriteFile(folder / L"tree/a/b/file", "x");
  // The link inside the tree points to a folder outside it; after the tree is gone the outside
  // file can still be read, so the deletion removed the link rather than following it.
  ASSERT_EQ(::symlink(platform::NativePath(outside.Path()).c_str(),
                      platform::NativePath(folder / L"tree/a/link").c_str()),
            0);
  EXPECT_TRUE(DeleteFolderTree(folder / L"tree"));
  EXPECT_FALSE(Exists(folder / L"tree"));
  EXPECT_EQ(ReadFile(outside / L"precious"), "keep me");
}

TEST(DeleteFolderTree, RefusesFilesAndMissingPaths) {
  TempFolder folder;
  WriteFile(folder / L"file", "x");
  // A regular file is refused and left in place, and a missing path is refused as well.
  EXPECT_FALSE(DeleteFolderTree(folder / L"file"));
  EXPECT_TRUE(Exists(folder / L"file"));
  EXPECT_FALSE(DeleteFolderTree(folder / L"missing"));
}

TEST(CreateParentFolders, CreatesEveryFolderButTheLastComponent) {
  TempFolder folder;
  // Built with TempFolder's operator /, this path is divided at its backslashes, unlike the
  // JoinPath paths of the next test, so a and a/b are created while c.dat, the last component, is
  // not.
  CreateParentFolders(folder / L"a\\b\\c.dat");
  EXPECT_TRUE(IsFolder(folder / L"a"));
  EXPECT_TRUE(IsFolder(folder / L"a/b"));
  EXPECT_FALSE(Exists(folder / L"a/b/c.dat"));

  // With a trailing separator the last component is empty, so y counts as a parent folder and is
  // created.
  CreateParentFolders(folder / L"x/y\\");
  EXPECT_TRUE(IsFolder(folder / L"x/y"));
}

// Only the system's separators divide a path: a '\' belongs to a name here.
TEST(CreateParentFolders, BackslashesAreCharactersOfNames) {
  TempFolder folder;
  // JoinPath keeps the backslash inside the name, so a\b is one folder name; the call creates it
  // but neither a nor a folder named c.
  const std::wstring parent = platform::JoinPath(folder.Path(), L"a\\b");
  CreateParentFolders(platform::JoinPath(parent, L"c\\d.dat"));
  // x\y has no separator after folder.Path(), so its only parent is the temp folder itself and
  // nothing named x appears.
  CreateParentFolders(platform::JoinPath(folder.Path(), L"x\\y"));
  EXPECT_TRUE(IsFolder(parent));
  EXPECT_FALSE(Exists(platform::JoinPath(parent, L"c")));
  EXPECT_FALSE(Exists(folder / L"a"));
  EXPECT_FALSE(Exists(folder / L"x"));
}

TEST(CreateParentFolders, PathWithoutSeparatorDoesNothing) {
  TempFolder folder;
  // Back out of the folder before it is removed: later tests must not run inside it.
  const testing_support::ScopedCurrentFolder restore;
  // With the temp folder as the current folder, a bare name would resolve inside it; the check
  // shows nothing named plain.dat appears there, neither file nor folder.
  ASSERT_TRUE(platform::System().SetCurrentFolder(folder.Path()));
  CreateParentFolders(L"plain.dat");
  EXPECT_FALSE(Exists(folder / L"plain.dat"));
}

}  // namespace
