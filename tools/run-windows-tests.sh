#!/usr/bin/env bash
# Cross-builds the Windows programs (tools/build-windows.sh) and runs their tests with CTest
# under Wine, in a Wine prefix of the build's own (build-windows/wine-prefix).
set -euo pipefail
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
# Each test program gets ten minutes at most, so no test can hang the run.
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 600
