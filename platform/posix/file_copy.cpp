#include "platform/posix/file_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/posix/unique_fd.h"
#include "platform/posix/write_permission.h"
#include "platform/temporary_name.h"

namespace platform {

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file

// Tries fresh temporary names until create(name) succeeds, or fails otherwise than on a
// name that is taken. The name created, or empty with errno set.
template <typename Create>
std::string CreateUnderFreshName(const std::string& folder, Create create) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryNameIn(folder);
    if (create(name)) return name;
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

// The copy being written, with the mode of a new file. Where the file system allows, it
// has no name while it is written (O_TMPFILE), so a copy cut short by a kill or a crash
// leaves nothing in the game folder; it is named ".quarnel-XXXXXX" only for the instant
// before it is renamed over the destination. Elsewhere it is that named file from the
// start, removed on failure.
class PendingFile {
 public:
  explicit PendingFile(const std::string& destination) : destination_(destination) {
    const auto slash = destination.rfind('/');
    folder_ = slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
    fd_ = UniqueFd(::open(folder_.empty() ? "." : folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                          kNewFileMode));
    if (fd_.Valid()) return;
    path_ = CreateUnderFreshName(folder_, [this](const std::string& name) {
      fd_ = UniqueFd(::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, kNewFileMode));
      return fd_.Valid();
    });
  }
  ~PendingFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int Fd() const { return fd_.Get(); }
  bool Valid() const { return fd_.Valid(); }

  int Commit() {
    if (::fdatasync(fd_.Get()) != 0) return errno;
    if (path_.empty()) {
      if (const int error = LinkUnnamed()) return error;
    }
    fd_.Reset();
    if (::rename(path_.c_str(), destination_.c_str()) != 0) return errno;
    path_.clear();
    return 0;
  }

 private:
  // linkat never replaces an existing name.
  int LinkUnnamed() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.Get());
    path_ = CreateUnderFreshName(folder_, [&self](const std::string& name) {
      return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
    return path_.empty() ? errno : 0;
  }

  std::string destination_;
  std::string folder_;  // the destination's folder with its '/', or empty for the current one
  std::string path_;    // the file's name while it has one
  UniqueFd fd_;
};

// The file that a replacement takes the place of, tested as a Windows copy tests the file
// it opens to replace: refused when it has no write bits (access denied) or when anyone
// holds it, this process included (busy: a lease or an exclusive flock). The flock taken
// for the test is kept, so nobody takes the file before the replacement is in place.
class ReplacedFile {
 public:
  explicit ReplacedFile(const std::string& path) : error_(Open(path)) {}

  // 0 when nothing is in the way of the replacement; else the errno of the refusal.
  int Error() const { return error_; }
  // The status of the file to replace; null when there is none.
  const struct stat* Status() const { return fd_.Valid() ? &status_ : nullptr; }

 private:
  int Open(const std::string& path) {
    // Non-blocking, so a leased file (even leased by this process) is refused at once
    // instead of after the kernel's lease-break time.
    fd_ = UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd_.Valid()) return errno == ENOENT ? 0 : BusyWhenWouldBlock(errno);
    if (::fstat(fd_.Get(), &status_) != 0) return errno;
    if (S_ISDIR(status_.st_mode)) return EISDIR;
    if (!HasWritePermission(status_)) return EACCES;
    if (::flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0) return BusyWhenWouldBlock(errno);
    return 0;
  }

  static int BusyWhenWouldBlock(int error) { return error == EWOULDBLOCK ? EBUSY : error; }

  UniqueFd fd_;
  struct stat status_ {};
  int error_;
};

// Gives the file the owner and group of the file it replaces as far as the process may:
// only root gives a file away, others only to a group they belong to.
bool TakeOwnerAndGroup(int fd, const struct stat& replaced) {
  return ::fchown(fd, replaced.st_uid, replaced.st_gid) == 0 ||
         ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0;
}

// A replacement keeps the replaced file's owner, group and mode, so a game program stays
// executable. The mode comes last: a change of owner clears the set-id bits.
int TakeOverAttributes(int fd, const struct stat& replaced) {
  TakeOwnerAndGroup(fd, replaced);
  return ::fchmod(fd, replaced.st_mode & 07777) == 0 ? 0 : errno;
}

int CopyByReadWrite(int from, int to) {
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += put;
    }
  }
}

// The kernel copies without passing the bytes through user space (and may share extents).
int CopyContent(int from, int to) {
  bool copiedAny = false;
  for (;;) {
    const ssize_t got = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
    if (got == 0) return 0;
    if (got > 0) {
      copiedAny = true;
      continue;
    }
    if (errno == EINTR) continue;
    const bool unsupported =
        errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP;
    if (!unsupported || copiedAny) return errno;
    return CopyByReadWrite(from, to);
  }
}

// Copies the open source over destination through a pending file.
int CopyOver(int from, const std::string& destination, const ReplacedFile& replaced) {
  ::posix_fadvise(from, 0, 0, POSIX_FADV_SEQUENTIAL);
  PendingFile pending(destination);
  if (!pending.Valid()) return errno;
  if (replaced.Status() != nullptr) {
    if (const int error = TakeOverAttributes(pending.Fd(), *replaced.Status())) return error;
  }
  if (const int error = CopyContent(from, pending.Fd())) return error;
  return pending.Commit();
}

}  // namespace

int CopyFileAtomically(const std::string& source, const std::string& destination) {
  UniqueFd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!from.Valid()) return errno;
  struct stat info {};
  if (::fstat(from.Get(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  const ReplacedFile replaced(destination);
  if (const int error = replaced.Error()) return error;
  return CopyOver(from.Get(), destination, replaced);
}

int MoveFileAtomically(const std::string& source, const std::string& destination) {
  UniqueFd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!from.Valid()) return errno;
  struct stat info {};
  if (::fstat(from.Get(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  const ReplacedFile replaced(destination);
  if (const int error = replaced.Error()) return error;
  if (replaced.Status() != nullptr) {
    if (const int error = TakeOverAttributes(from.Get(), *replaced.Status())) return error;
  }
  if (::fdatasync(from.Get()) != 0) return errno;
  if (::rename(source.c_str(), destination.c_str()) == 0) return 0;
  if (errno != EXDEV) return errno;
  if (const int error = CopyOver(from.Get(), destination, replaced)) return error;
  ::unlink(source.c_str());
  return 0;
}

}  // namespace platform
