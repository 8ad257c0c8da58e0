#include "resources/app_icon.h"

// The image is kept as an XPM file, so that the Windows build makes the program file's icon
// from the same pixels.
#include "resources/app_icon.xpm"

const char* const* AppIconXpm() { return app_icon_xpm; }
