#pragma once
// Shell commands that tests use to build their inputs with the real tools.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/path.h"

namespace testing_support {

// A path as one word of a shell command.
inline std::string ShellWord(const std::wstring& path) {
  std::string word = "'";
  for (const char c : platform::NativePath(path))
    word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Runs command with its output discarded; whether it succeeded.
inline bool RunShell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The same for a step the test cannot go on without: a failure throws.
inline void Shell(const std::string& command) {
  if (!RunShell(command)) throw std::runtime_error("failed: " + command);
}

}  // namespace testing_support
