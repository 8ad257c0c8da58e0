#pragma once
// The worker's states, in the order a successful run goes through them. A run ends in
// exactly one of the last three; the record stays in it until the program ends.
#include <cstdint>

enum class UpdaterState : std::uint32_t {
  Idle = 0,
  Started = 1,
  Unpacking = 2,
  Counted = 3,
  Checking = 4,
  Applying = 5,
  Succeeded = 6,
  FileStepFailed = 7,
  PrepareFailed = 8,
};
