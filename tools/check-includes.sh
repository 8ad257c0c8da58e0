#!/usr/bin/env bash
# Fails when an include points up the floors (platform/, then config/ and engine/, then
# ui/, then app/): the engine and the configuration know no window, the platform layer
# knows nothing of the program above it. Names each include that does.
# Usage: tools/check-includes.sh [source folder]  (default: this repository)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# folder, then the includes it must not have (an extended regular expression).
window_layer='platform/(window|dialog_template|queued_dialog_channel)\.h|platform/(wx|headless)/|wx/'
rules=(
  "engine" "\"(ui|app|resources)/|[\"<]($window_layer)"
  "config" "\"(ui|app|resources)/|[\"<]($window_layer)"
  "ui" "\"app/"
  "platform" "\"(app|ui|resources|engine|config)/"
)

found=0
for ((i = 0; i < ${#rules[@]}; i += 2)); do
  folder=${rules[i]}
  forbidden=${rules[i + 1]}
  [ -d "$folder" ] || continue
  if grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*($forbidden)" "$folder"; then
    found=1
  fi
done
if [ "$found" -ne 0 ]; then
  echo "check-includes.sh: the includes above point up the floors" >&2
  exit 1
fi
