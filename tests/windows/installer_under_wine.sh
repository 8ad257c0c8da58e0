#!/usr/bin/env bash
# quarnel.exe from the Windows bundle, run under Wine the way a player runs it: the sample game
# gets the bundle in its updates folder, the installer starts on a display of its own with no
# window manager, Return presses Install, the game ends up equal to the new version byte for
# byte, and Escape closes the dialog with exit code 0. The bundle needs only Windows' own DLLs.
#
#   installer_under_wine.sh [WINDOWS_BUILD_DIR] [QUARNEL_PACK]
#     (defaults: build-windows, and build/tools/quarnel-pack for the sample's package)
#
# The Wine prefix is kept in WINDOWS_BUILD_DIR/wine-installer for the next run.
set -euo pipefail
skip=77
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$repo/build-windows}")
pack=$(realpath -m "${2:-$repo/build/tools/quarnel-pack}")
bundle=$build/bundle
for program in wine Xvfb xdotool 7z xdelta3 x86_64-w64-mingw32-objdump; do
  command -v "$program" >/dev/null || { echo "$program is missing"; exit $skip; }
done
[ -f "$bundle/quarnel.exe" ] || { echo "$bundle/quarnel.exe is missing (tools/build-windows.sh)"; exit $skip; }
[ -x "$pack" ] || { echo "$pack is missing (the Linux build's quarnel-pack)"; exit $skip; }
export LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-windows-installer.XXXXXX")
xvfb_pid=
installer_pid=
cleanup() {
  [ -z "$installer_pid" ] || kill -9 "$installer_pid" 2>/dev/null || true
  declare -F wine_prefix_stop >/dev/null && wine_prefix_stop
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  [ -f "$work/wine.log" ] && cat "$work/wine.log" >&2
  exit 1
}

system_dlls=" advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll shell32.dll user32.dll "
for program in "$bundle"/*.exe; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p'); do
    [[ $system_dlls == *" ${dll,,} "* ]] || fail "$(basename "$program") needs $dll"
  done
done

# A display of the test's own: Xvfb picks a free number and writes it to the descriptor.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$display_fd" display || { echo "Xvfb did not start"; exit $skip; }
exec {display_fd}<&-
export DISPLAY=:$display

"$repo/tools/make-sample.sh" --pack "$pack" "$work/sample" >/dev/null
game=$work/sample/game
new=$work/sample/versions/1.0.0.8
cp -r "$bundle/." "$game/updates/"

# shellcheck source=SCRIPTDIR/../../tools/wine-prefix.sh
. "$repo/tools/wine-prefix.sh"
wine_prefix_start "$build/wine-installer"

# Started from another folder: the installer finds the game from its own location.
(cd / && exec wine "$game/updates/quarnel.exe") >"$work/wine.log" 2>&1 &
installer_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Manual update" | head -n 1) ||
  fail "the installer's dialog did not appear"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Return

# The game's files, less the installer's folder and the launcher configuration's back-up; a
# folder that a deletion emptied stays, so files are compared, not folders.
game_files() { (cd "$1" && find . -path ./updates -prune -o -type f ! -name Launcher.cfg.bak -print | sort); }
same_files() {
  local file
  [ "$(game_files "$new")" = "$(game_files "$game")" ] || return 1
  while IFS= read -r file; do cmp -s "$new/$file" "$game/$file" || return 1; done < <(game_files "$new")
}
# Done when the unpacked package is cleaned away and the game equals the new version.
updated() {
  [ -z "$(find "$game/updates" -mindepth 1 -maxdepth 1 -type d -name '*-1.0.0.8' -print -quit)" ] && same_files
}
for _ in $(seq 600); do updated && break; sleep 0.1; done
updated || { diff -r -x updates -x Launcher.cfg.bak "$new" "$game" | head -n 20 >&2; fail "the game did not become the new version"; }

# The success report may still be on its way: Escape until the dialog lets itself close.
for _ in $(seq 20); do
  xdotool key Escape 2>/dev/null || true
  sleep 0.5
  kill -0 "$installer_pid" 2>/dev/null || break
done
kill -0 "$installer_pid" 2>/dev/null && fail "Escape did not close the dialog"
status=0
wait "$installer_pid" || status=$?
installer_pid=
[ "$status" -eq 0 ] || fail "quarnel.exe ended with $status"
echo "quarnel.exe under Wine installed the sample's package and closed with Escape"
