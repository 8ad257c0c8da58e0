/*
 * Standard error counts as a terminal when GetConsoleMode succeeds on it.
 */
#include "platform/terminal.h"

#include "platform/win32/windows_api.h"

namespace platform {

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace platform
