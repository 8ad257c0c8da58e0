#!/usr/bin/env bash
# Sets up a new Debian 12 machine if needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# Includes point down the floors; nothing is built while one points up.
tools/check-includes.sh
tools/install-deps.sh
# One formatting (.clang-format); tools/check-format.sh --fix applies it.
tools/check-format.sh
tools/build.sh
build_dir=${QUARNEL_BUILD_DIR:-build}
# The end-to-end tests open real windows: give them a virtual display.
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" | tee "$summary"
# The core's tests built for Windows, run under Wine in a prefix of their own.
windows_summary=$(mktemp)
trap 'rm -f "$summary" "$windows_summary"' EXIT
tools/run-windows-tests.sh | tee "$windows_summary"
# Everything the Windows tests need was set up above, so a skipped one is a missing piece.
if grep -q '(Skipped)' "$windows_summary"; then
  echo "Windows tests were skipped (listed above)" >&2
  exit 1
fi
cat "$windows_summary" >>"$summary"
# The same tests under the sanitizers, then each fuzz target for a bounded time.
tools/run-sanitized-tests.sh
tools/run-fuzzers.sh "${QUARNEL_FUZZ_SECONDS:-20}"
# The suite's count again, last, once everything above has passed: Linux and Windows runs together.
sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\2 \1/p' "$summary" |
  awk '{ total += $1; failed += $2 } END { printf "tests: %d passed, %d failed\n", total - failed, failed }'
