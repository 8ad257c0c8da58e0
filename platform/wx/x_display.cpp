/*
 * Tests whether an X display can be reached, by opening the one the environment names and closing
 * it again at once.
 */
#include "platform/wx/x_display.h"

#include <memory>

#include <X11/Xlib.h>

namespace platform {

namespace {
struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
}  // namespace

bool XDisplayAnswers() {
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  return display != nullptr;
}

}  // namespace platform
