/*
 * Makes xdelta3 deltas by running the program, which the constructor finds once and throws
 * PackError if it is absent. Encode builds the argument list, runs the program in the folder "/",
 * and turns any exit other than 0 into PackError.
 */
#include "delta_encoder.h"

#include <algorithm>
#include <vector>

#include "pack_error.h"
#include "platform/path.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "tool_failure.h"

namespace {

constexpr std::uint64_t kDefaultSourceWindow = std::uint64_t{64} << 20;

}  // namespace

DeltaEncoder::DeltaEncoder(std::uint64_t sourceWindowLimit)
    : program_(platform::FindProgram(L"xdelta3")), sourceWindowLimit_(sourceWindowLimit) {
  if (program_.empty()) {
    throw PackError(
        "xdelta3 was found neither beside quarnel-pack nor on PATH (Debian: apt-get install "
        "xdelta3)");
  }
}

void DeltaEncoder::Encode(const std::wstring& source, std::uint64_t sourceSize,
                          const std::wstring& target, const std::wstring& delta) const {
  std::vector<std::wstring> args{L"-e", L"-D", L"-S", L"none"};
  // Only sources over 64 MiB get -B, which is set to the source size clamped between 64 MiB and
  // the limit; a 100 MiB source with a 1024 MiB limit gives 104857600.
  if (sourceSize > kDefaultSourceWindow) {
    args.insert(args.end(),
                {L"-B", std::to_wstring(std::max(kDefaultSourceWindow,
                                                 std::min(sourceSize, sourceWindowLimit_)))});
  }
  args.insert(args.end(), {L"-s", source, target, delta});
  const std::optional<int> exitCode = platform::System().RunProgram(program_, args, L"/");
  // A run with no exit code, an empty optional, is unequal to 0 and throws as well.
  if (exitCode != 0) {
    throw PackError("xdelta3 could not make the delta of \"" + platform::NativePath(target) +
                    "\" (" + ToolFailure(exitCode) + ")");
  }
}
