// quarnel.exe: the Win32 window system is installed and the application's start-up is the
// whole run, as in the other executable.
#include <cstdio>
#include <cstdlib>

#include "app/quarnel_app.h"
#include "platform/win32/window/win32_window_system.h"
#include "platform/win32/windows_api.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  platform::InstallWindowSystem(platform::MakeWin32WindowSystem());
  TheApp().InitInstance();
  // A worker still running when the dialog closes ends with the process: leave at once,
  // without the exit-time destructors of objects it may still be using.
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}
