#!/usr/bin/env bash
# Cross-builds the Windows programs (tools/build-windows.sh) and runs their tests with CTest
# under Wine, in a Wine prefix of the build's own (build-windows/wine-prefix).
set -euo pipefail
# The dialog's test opens a real window: a virtual display of the run's own, set before the
# prefix's server starts, so Wine's desktop process has it too.
if [ -z "${QUARNEL_OWN_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || "$(dirname "$0")/install-deps.sh"
  QUARNEL_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
cd "$(dirname "$0")/.."
build_dir=${QUARNEL_WINDOWS_BUILD_DIR:-build-windows}
tools/build-windows.sh
# shellcheck source=tools/wine-prefix.sh
source tools/wine-prefix.sh
# The prefix is created and its server started under a time limit, so a hung Wine start-up
# cannot stall CI; the second start only exports the prefix's variables into this shell.
timeout 300 bash -c "source tools/wine-prefix.sh && wine_prefix_start '$build_dir/wine-prefix'"
wine_prefix_start "$build_dir/wine-prefix"
trap wine_prefix_stop EXIT
# Each test program gets ten minutes at most, so no test can hang the run. Now and then (about
# once in fifteen runs here) Wine ends a program in its first 20 ms with no output, before any
# of ours runs: a test gets a second try, and one that fails twice fails the run.
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 600 --repeat until-pass:2
