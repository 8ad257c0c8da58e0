// Windows implementation of the system services.
#include <memory>
#include <optional>
#include <string>

#include "platform/system.h"
#include "platform/win32/file_copy.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/windows_api.h"

// After windows.h, which must come first.
#include <shellapi.h>

namespace platform {

namespace {

// The longest path Windows accepts, in wide characters.
constexpr DWORD kLongestPath = 32768;

// Asks fill for a text into buffers of growing size until it fits; fill answers the length
// it wrote, or 0 on failure. Empty on failure.
template <typename Fill>
std::wstring GrowingText(DWORD firstSize, Fill fill) {
  for (DWORD size = firstSize; size <= kLongestPath; size *= 2) {
    std::wstring text(size, L'\0');
    const DWORD length = fill(text.data(), size);
    if (length == 0) return {};
    if (length < size) {
      text.resize(length);
      return text;
    }
  }
  return {};
}

SystemServices& PlatformServices() {
  static SystemServices services;
  return services;
}

SystemServices* currentServices = nullptr;

struct LocalFreer {
  void operator()(wchar_t* text) const { LocalFree(text); }
};

}  // namespace

std::uint32_t LastErrorCode() { return GetLastError(); }
void SetLastErrorCode(std::uint32_t code) { SetLastError(code); }
bool IsOutOfFileHandles(std::uint32_t code) {
  return code == ERROR_TOO_MANY_OPEN_FILES || code == ERROR_NO_SYSTEM_RESOURCES;
}

SystemServices& System() { return currentServices ? *currentServices : PlatformServices(); }

ScopedSystemServices::ScopedSystemServices(SystemServices& services) : previous_(currentServices) {
  currentServices = &services;
}

ScopedSystemServices::~ScopedSystemServices() { currentServices = previous_; }

std::wstring SystemServices::ExecutablePath() {
  // GetModuleFileNameW cuts a path that does not fit and answers the buffer's size.
  return GrowingText(1024, [](wchar_t* buffer, DWORD size) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer, size);
    return length == size ? size : length;
  });
}

std::wstring SystemServices::CurrentFolder() {
  // GetCurrentDirectoryW answers the size it needs when the buffer is too small.
  return GrowingText(MAX_PATH, [](wchar_t* buffer, DWORD size) {
    const DWORD length = GetCurrentDirectoryW(size, buffer);
    return length >= size ? size : length;
  });
}

bool SystemServices::SetCurrentFolder(const std::wstring& folder) {
  return SetCurrentDirectoryW(folder.c_str()) != 0;
}

std::optional<std::uint64_t> SystemServices::FreeBytesAvailable(const std::wstring& path) {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr)) return std::nullopt;
  return available.QuadPart;
}

bool SystemServices::CopyFile(const std::wstring& source, const std::wstring& destination) {
  return CopyFileAtomically(source, destination) == ERROR_SUCCESS;
}

bool SystemServices::MoveFile(const std::wstring& source, const std::wstring& destination) {
  return MoveFileAtomically(source, destination) == ERROR_SUCCESS;
}

bool SystemServices::FlushFolder(const std::wstring& folder) {
  // Folders open only with backup semantics; flushing one needs write access.
  const UniqueHandle handle(CreateFileW(folder.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
  return handle.Valid() && FlushFileBuffers(handle.Get());
}

bool SystemServices::DeleteFile(const std::wstring& path) { return DeleteFileW(path.c_str()) != 0; }

bool SystemServices::DeleteTree(const std::wstring& folder) {
  // The shell's delete, silent and without the recycle bin; its source list ends in two NULs.
  const std::wstring source = folder + L'\0';
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = source.c_str();
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
  const int result = SHFileOperationW(&operation);
  if (result == 0 && !operation.fAnyOperationsAborted) return true;
  SetLastError(result != 0 ? static_cast<DWORD>(result) : ERROR_CANCELLED);
  return false;
}

bool SystemServices::CreateFolder(const std::wstring& folder) {
  return CreateDirectoryW(folder.c_str(), nullptr);
}

void SystemServices::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

std::wstring SystemErrorDescription(std::uint32_t code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer),
      0, nullptr);
  const std::unique_ptr<wchar_t, LocalFreer> text(buffer);
  return length == 0 || !text ? std::wstring() : std::wstring(text.get(), length);
}

// Windows has no per-process limit of open handles to raise.
void RaiseOpenFileLimit() {}

std::wstring FindProgram(const std::wstring& name) {
  const std::wstring executable = System().ExecutablePath();
  const std::wstring beside =
      executable.substr(0, executable.find_last_of(L"\\/") + 1) + name + L".exe";
  const DWORD attributes = GetFileAttributesW(beside.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return beside;
  const std::wstring searchPath = GrowingText(4096, [](wchar_t* buffer, DWORD size) {
    const DWORD length = GetEnvironmentVariableW(L"PATH", buffer, size);
    return length >= size ? size : length;
  });
  if (searchPath.empty()) return {};
  return GrowingText(MAX_PATH, [&](wchar_t* buffer, DWORD size) {
    const DWORD length =
        SearchPathW(searchPath.c_str(), name.c_str(), L".exe", size, buffer, nullptr);
    return length >= size ? size : length;
  });
}

}  // namespace platform
