#pragma once
// Puts the process's current folder back when the object goes, so that a test that moves
// it, or removes the folder it moved to, leaves the tests after it where they started.
#include <string>

#include "platform/system.h"

namespace testing_support {

class ScopedCurrentFolder {
 public:
  ScopedCurrentFolder() : previous_(platform::System().CurrentFolder()) {}
  ~ScopedCurrentFolder() { platform::System().SetCurrentFolder(previous_); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::wstring previous_;
};

}  // namespace testing_support
