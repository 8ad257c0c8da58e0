#pragma once
// The common controls (the progress bar), which need the Windows API declared first.
#include "platform/win32/windows_api.h"
// Kept apart so that include sorting cannot put it first.
#include <commctrl.h>
