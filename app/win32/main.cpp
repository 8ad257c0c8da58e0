// quarnel.exe: the Win32 window system.
#include "app/quarnel_app.h"
#include "platform/win32/window/win32_window_system.h"
#include "platform/win32/windows_api.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  RunInstaller(platform::MakeWin32WindowSystem());
}
