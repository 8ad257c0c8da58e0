#pragma once
// PATH replaced for the lifetime of the object, so that a tool can go missing or be found
// in a folder of the test's choice; put back, or unset again, at the end.
#include <optional>
#include <string>

#ifdef _WIN32
#include "platform/win32/windows_api.h"
#else
#include <cstdlib>

#include "platform/path.h"
#endif

namespace testing_support {

class ScopedSearchPath {
 public:
  explicit ScopedSearchPath(const std::wstring& folder) {
#ifdef _WIN32
    std::wstring current(32767, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(L"PATH", current.data(), static_cast<DWORD>(current.size()));
    if (length > 0 && length < current.size()) previous_ = current.substr(0, length);
    SetEnvironmentVariableW(L"PATH", folder.c_str());
#else
    if (const char* current = std::getenv("PATH")) previous_ = current;
    setenv("PATH", platform::NativePath(folder).c_str(), 1);
#endif
  }
  ~ScopedSearchPath() {
#ifdef _WIN32
    SetEnvironmentVariableW(L"PATH", previous_ ? previous_->c_str() : nullptr);
#else
    if (previous_) {
      setenv("PATH", previous_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
#endif
  }
  ScopedSearchPath(const ScopedSearchPath&) = delete;
  ScopedSearchPath& operator=(const ScopedSearchPath&) = delete;

 private:
#ifdef _WIN32
  std::optional<std::wstring> previous_;
#else
  std::optional<std::string> previous_;
#endif
};

}  // namespace testing_support
