#pragma once
// PATH replaced for the lifetime of the object, so that a tool can go missing; put back,
// or unset again, at the end.
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/path.h"

namespace testing_support {

class ScopedSearchPath {
 public:
  explicit ScopedSearchPath(const std::wstring& folder) {
    if (const char* current = std::getenv("PATH")) previous_ = current;
    setenv("PATH", platform::NativePath(folder).c_str(), 1);
  }
  ~ScopedSearchPath() {
    if (previous_) {
      setenv("PATH", previous_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }
  ScopedSearchPath(const ScopedSearchPath&) = delete;
  ScopedSearchPath& operator=(const ScopedSearchPath&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace testing_support
