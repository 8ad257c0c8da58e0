#pragma once
// The Win32 back-end of the window layer: the system's message boxes and dialog manager.
#include <memory>

#include "platform/window.h"

namespace platform {

std::unique_ptr<WindowSystem> MakeWin32WindowSystem();

}  // namespace platform
