// The quarnel executable: the wxWidgets window system, which starts its toolkit when start-up
// first needs it.
#include "app/quarnel_app.h"
#include "platform/wx/wx_window_system.h"

int main(int argc, char** argv) { RunInstaller(platform::MakeWxWindowSystem(argc, argv)); }
