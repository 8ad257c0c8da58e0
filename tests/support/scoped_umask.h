#pragma once
// The process's file mode creation mask, set for the lifetime of the object.
#include <sys/stat.h>
#include <sys/types.h>

namespace testing_support {

class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

}  // namespace testing_support
