#pragma once
// Polls until a condition holds or the time is up.
#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

// Whether done came to hold in time; pause is the wait between two looks, longer where a
// look is costly.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                    std::chrono::microseconds pause = std::chrono::microseconds(100)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(pause);
  }
  return true;
}

}  // namespace testing_support
