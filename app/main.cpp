// The quarnel executable: the window system is installed (it starts its toolkit when
// start-up first needs it), and the application's start-up is the whole run.
#include <cstdio>
#include <cstdlib>

#include "app/quarnel_app.h"
#include "platform/wx/wx_window_system.h"

int main(int argc, char** argv) {
  platform::InstallWindowSystem(platform::MakeWxWindowSystem(argc, argv));
  TheApp().InitInstance();
  // A worker still running when the dialog closes ends with the process: leave at once,
  // without the exit-time destructors of objects it may still be using.
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}
