// Starting an external program through the shell, without a window, in its working
// folder, and waiting for it without a time-out.
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/windows_api.h"

// After windows.h, which must come first.
#include <shellapi.h>

namespace platform {

namespace {

// One argument as the C runtime's command-line parser reads it back: quoted, with each
// run of backslashes before a quote (or before the closing quote) doubled.
std::wstring QuotedArgument(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(2 * backslashes, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

std::wstring Parameters(const std::vector<std::wstring>& args) {
  std::wstring parameters;
  for (const std::wstring& arg : args) {
    if (!parameters.empty()) parameters.push_back(L' ');
    parameters += QuotedArgument(arg);
  }
  return parameters;
}

}  // namespace

std::optional<int> SystemServices::RunProgram(const std::wstring& program,
                                              const std::vector<std::wstring>& args,
                                              const std::wstring& workingFolder) {
  if (program.empty()) return std::nullopt;
  const std::wstring parameters = Parameters(args);
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  // The process handle is wanted; a program that cannot be started must not wait on an
  // error box that nobody sees, and the start must be complete when the call returns.
  execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  execute.lpFile = program.c_str();
  execute.lpParameters = parameters.c_str();
  execute.lpDirectory = workingFolder.empty() ? nullptr : workingFolder.c_str();
  execute.nShow = SW_HIDE;
  if (!ShellExecuteExW(&execute)) return std::nullopt;
  // No handle comes back for a document opened by a running program, nor under Wine for a
  // program of the host system: nothing to wait for, so it counts as not started.
  const UniqueHandle process(execute.hProcess);
  if (!process.Valid()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return std::nullopt;
  }
  WaitForSingleObject(process.Get(), INFINITE);
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(process.Get(), &exitCode)) return -1;
  return static_cast<int>(exitCode);
}

}  // namespace platform
