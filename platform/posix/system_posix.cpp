// POSIX implementation of the system services.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/path.h"
#include "platform/posix/file_copy.h"
#include "platform/posix/unique_fd.h"
#include "platform/system.h"
#include "platform/text_encoding.h"

namespace platform {

namespace fs = boost::filesystem;

namespace {

// Each thread keeps its own code, so a failure on one thread never shows through LastErrorCode on
// another; it is 0 until that thread's first recorded failure.
thread_local std::uint32_t lastErrorCode = 0;

// Records error for LastErrorCode and answers false, so a service can end in "call == 0 ||
// Fail(errno)": the right side runs only when the call failed, while errno still holds its cause.
bool Fail(int error) {
  lastErrorCode = static_cast<std::uint32_t>(error);
  return false;
}

// The folder of an entry of the search path, made absolute: a relative entry names a
// folder below the current one, but programs are started in another folder.
std::optional<fs::path> SearchFolder(const std::string& entry) {
  if (fs::path(entry).is_absolute()) return fs::path(entry);
  boost::system::error_code error;
  const fs::path current = fs::current_path(error);
  // When the current folder cannot be learnt, the entry is skipped by FindProgram rather than
  // failing the whole search.
  if (error) return std::nullopt;
  // An empty entry, as between the two colons of "/bin::/usr/bin", stands for the current folder
  // itself.
  return entry.empty() ? current : current / entry;
}

// A function-local static, built on first use and kept until exit, so the default services need no
// setup.
SystemServices& PlatformServices() {
  static SystemServices services;
  return services;
}

// Set only by ScopedSystemServices; null means the platform's own services are in force. It is
// shared by all threads, unlike the error code.
SystemServices* currentServices = nullptr;

}  // namespace

std::uint32_t LastErrorCode() { return lastErrorCode; }
void SetLastErrorCode(std::uint32_t code) { lastErrorCode = code; }
bool IsOutOfFileHandles(std::uint32_t code) { return code == EMFILE || code == ENFILE; }

SystemServices& System() { return currentServices ? *currentServices : PlatformServices(); }

// The services in force before are kept so that nested scopes restore them in reverse order.
ScopedSystemServices::ScopedSystemServices(SystemServices& services) : previous_(currentServices) {
  currentServices = &services;
}

ScopedSystemServices::~ScopedSystemServices() { currentServices = previous_; }

std::wstring SystemServices::ExecutablePath() {
  boost::system::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::wstring() : WidePath(self.string());
}

std::wstring SystemServices::CurrentFolder() {
  boost::system::error_code error;
  const fs::path folder = fs::current_path(error);
  return error ? std::wstring() : WidePath(folder.string());
}

bool SystemServices::SetCurrentFolder(const std::wstring& folder) {
  return ::chdir(NativePath(folder).c_str()) == 0 || Fail(errno);
}

std::optional<std::uint64_t> SystemServices::FreeBytesAvailable(const std::wstring& path) {
  struct statvfs info {};
  if (::statvfs(NativePath(path).c_str(), &info) != 0) {
    Fail(errno);
    return std::nullopt;
  }
  // f_bavail counts blocks free to unprivileged users, in units of f_frsize: 1000 blocks of 4096
  // bytes give 4096000 bytes, multiplied in 64 bits.
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

bool SystemServices::CopyFile(const std::wstring& source, const std::wstring& destination) {
  const int error = CopyFileAtomically(NativePath(source), NativePath(destination));
  return error == 0 || Fail(error);
}

bool SystemServices::MoveFile(const std::wstring& source, const std::wstring& destination) {
  const int error = MoveFileAtomically(NativePath(source), NativePath(destination));
  return error == 0 || Fail(error);
}

bool SystemServices::FlushFolder(const std::wstring& folder) {
  // O_DIRECTORY refuses anything but a folder; O_CLOEXEC keeps the descriptor out of started
  // programs. Calling fsync on a folder's descriptor puts its entries on the disk.
  const UniqueFd descriptor(::open(NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!descriptor.Valid()) return Fail(errno);
  return ::fsync(descriptor.Get()) == 0 || Fail(errno);
}

bool SystemServices::DeleteFile(const std::wstring& path) {
  const std::string native = NativePath(path);
  struct stat info {};
  // lstat looks at a link itself, so a link to a folder is removed as a file, while a real folder
  // is refused with EISDIR before unlink is tried.
  if (::lstat(native.c_str(), &info) != 0) return Fail(errno);
  if (S_ISDIR(info.st_mode)) return Fail(EISDIR);
  return ::unlink(native.c_str()) == 0 || Fail(errno);
}

bool SystemServices::DeleteTree(const std::wstring& folder) {
  // remove_all removes a symbolic link itself, never what it points to.
  boost::system::error_code error;
  fs::remove_all(NativePath(folder), error);
  return !error || Fail(error.value());
}

bool SystemServices::CreateFolder(const std::wstring& folder) {
  // The mode 0777 is trimmed by the process umask: with umask 022 the folder gets 0755.
  return ::mkdir(NativePath(folder).c_str(), 0777) == 0 || Fail(errno);
}

void SystemServices::Sleep(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::wstring SystemErrorDescription(std::uint32_t code) {
  // strerror_l would need a locale object; strerror_r (GNU) is thread-safe enough here.
  char buffer[256];
  const char* text = ::strerror_r(static_cast<int>(code), buffer, sizeof buffer);
  // Codes that have no text of their own come back as "Unknown error" followed by the number, so
  // only the first 13 characters are compared.
  if (text == nullptr || std::strncmp(text, "Unknown error", 13) == 0) return {};
  return FromUtf8Lossy(text);
}

void RaiseOpenFileLimit() {
  struct rlimit limit {};
  // Nothing to do when the limits cannot be read or the soft limit already equals the hard one.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

std::wstring FindProgram(const std::wstring& name) {
  // stat follows links, so a link to a regular file counts; access checks execute permission for
  // this process.
  const auto isProgram = [](const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
  };
  const std::string nativeName = NativePath(name);
  // Goes through System(), so services installed by a test decide where the installer lies.
  const fs::path beside =
      fs::path(NativePath(System().ExecutablePath())).parent_path() / nativeName;
  if (isProgram(beside.string())) return WidePath(beside.string());
  const char* searchPath = std::getenv("PATH");
  // Without PATH, a fixed list of the usual folders is searched.
  std::string folders = searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // "<=" lets the entry after the last colon be visited too: "/bin:" visits "/bin" (end 4), then
  // "" (end 5, the current folder), and stops at start 6.
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    if (const auto folder = SearchFolder(folders.substr(start, end - start))) {
      const std::string candidate = (*folder / nativeName).string();
      if (isProgram(candidate)) return WidePath(candidate);
    }
    start = end + 1;
  }
  return {};
}

}  // namespace platform
