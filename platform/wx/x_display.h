#pragma once
// The X display that the toolkit would open, asked without starting the toolkit.

namespace platform {

// Whether the display named by the environment accepts a connection.
bool XDisplayAnswers();

}  // namespace platform
