#!/usr/bin/env bash
# quarnel.exe from the Windows bundle, run under Wine the way a player runs it, on a display of
# its own with no window manager:
# - the bundle outside a game's updates folder: the refusal box under the "Error" caption
#   with the "PatchPathError" text, Return ends the program, nothing changes;
# - a game whose patched file differs by one byte: after Install the worker's refusal box
#   with the "Installing_PatchErr" text naming that file, Return dismisses it, the game stays
#   as it was byte for byte, Escape closes;
# - Escape while the update runs: the launcher's "WarningForClosing" box, and the dialog stays;
# - the sample game with the bundle in its updates folder: Return presses Install, the game
#   ends up equal to the new version byte for byte, and Escape closes the dialog with exit
#   code 0. The bundle needs only Windows' own DLLs.
#
#   installer_under_wine.sh [--screenshot PNG] [--lang en|zh] [WINDOWS_BUILD_DIR] [QUARNEL_PACK]
#     (defaults: build-windows, and build/tools/quarnel-pack for the sample's package)
#
# With --screenshot, only the successful install runs, in the sample's language, and the
# finished dialog is saved to PNG. A CJK font stands for the dialog's Chinese face, so Chinese
# texts and paths are readable in either language.
# The Wine prefix is kept in WINDOWS_BUILD_DIR/wine-installer for the next run.
set -euo pipefail
skip=77
repo=$(cd "$(dirname "$0")/../.." && pwd)
screenshot=
lang=en
while [ $# -gt 0 ]; do
  case $1 in
    --screenshot) screenshot=$(realpath -m "$2"); shift 2 ;;
    --lang) lang=$2; shift 2 ;;
    *) break ;;
  esac
done
build=$(realpath -m "${1:-$repo/build-windows}")
pack=$(realpath -m "${2:-$repo/build/tools/quarnel-pack}")
bundle=$build/bundle
required=(wine Xvfb xdotool 7z xdelta3 x86_64-w64-mingw32-objdump x86_64-w64-mingw32-windres)
[ -z "$screenshot" ] || required+=(import)
for program in "${required[@]}"; do
  command -v "$program" >/dev/null || { echo "$program is missing"; exit $skip; }
done
[ -f "$bundle/quarnel.exe" ] || { echo "$bundle/quarnel.exe is missing (tools/build-windows.sh)"; exit $skip; }
[ -x "$pack" ] || { echo "$pack is missing (the Linux build's quarnel-pack)"; exit $skip; }
export LC_ALL=C.UTF-8

# Spaces and a non-ASCII name in the game's path: the tools get it quoted on their command lines.
work=$(mktemp -d "${TMPDIR:-/tmp}/quarnel windows 安装.XXXXXX")
xvfb_pid=
installer_pid=
window_title=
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

# A player's own rights suffice: the program's manifest asks for no elevation. The program
# file shows the dialog's icon.
grep -q -a 'requestedExecutionLevel level="asInvoker"' "$bundle/quarnel.exe" ||
  fail "quarnel.exe carries no manifest that runs it as the player"
# (Read whole first: grep -q would stop reading, and the pipe's failure fail the check.)
resources=$(x86_64-w64-mingw32-windres -i "$bundle/quarnel.exe" -O rc)
grep -q RT_GROUP_ICON <<<"$resources" || fail "quarnel.exe carries no icon"

# A display of the test's own: Xvfb picks a free number and writes it to the descriptor.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$display_fd" display || { echo "Xvfb did not start"; exit $skip; }
exec {display_fd}<&-
export DISPLAY=:$display

"$repo/tools/make-sample.sh" --lang "$lang" --pack "$pack" "$work/sample" >/dev/null
game=$work/sample/game
old=$work/sample/versions/1.0.0.7
new=$work/sample/versions/1.0.0.8
cp -r "$bundle/." "$game/updates/"
# The bundle's texts are English; a player of another language uses that language's copy.
cp "$bundle/Quarnel.$lang.cfg" "$game/updates/Quarnel.cfg"

# shellcheck source=SCRIPTDIR/../../tools/wine-prefix.sh
. "$repo/tools/wine-prefix.sh"
wine_prefix_start "$build/wine-installer"
wine_prefix_link_cjk_font || exit $skip

# text_of FILE KEY: a text of a text set, as the window shows it.
text_of() { sed -n "s:.*<$2>\(.*\)</$2>.*:\1:p" "$1"; }
# The installer's own texts, and the launcher's from the game's launcher configuration.
installer_text() { text_of "$game/updates/Quarnel.cfg" "$1"; }
launcher_text() { text_of "$game/profile/Launcher.cfg" "$1"; }

# Started from another folder: the installer finds the game from its own location.
start_installer() {
  (cd / && exec wine "$1/quarnel.exe") >"$work/wine.log" 2>&1 &
  installer_pid=$!
}
# find_window PATTERN: waits for a window whose title matches.
find_window() {
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1) ||
    fail "no window titled '$1' appeared"
  window_title=$(xdotool getwindowname "$window")
}
press_key() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key "$1"
}
press_in_dialog() {
  find_window "^$(installer_text Caption)"
  press_key "$1"
}
# refusal_box_says TEXT: a box under the installer's "Error" caption, exactly, says TEXT;
# Return dismisses it.
refusal_box_says() {
  local caption text
  caption=$(installer_text Error)
  find_window "^$caption\$"
  [ "$window_title" = "$caption" ] || fail "the box's title is '$window_title', not '$caption'"
  text=$(wine "$build/tests/window_texts.exe" "$caption") || fail "the box's text could not be read"
  [ "$text" = "$1" ] || fail "the box says '$text', not '$1'"
  press_key Return
}
# Escape until the dialog lets itself close (a report may still be on its way), then its exit code.
close_with_escape() {
  for _ in $(seq 20); do
    xdotool key Escape 2>/dev/null || true
    sleep 0.5
    kill -0 "$installer_pid" 2>/dev/null || break
  done
  kill -0 "$installer_pid" 2>/dev/null && fail "Escape did not close the dialog"
  expect_exit
}
expect_exit() {
  local status=0
  for _ in $(seq 100); do kill -0 "$installer_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$installer_pid" 2>/dev/null && fail "quarnel.exe did not end"
  wait "$installer_pid" || status=$?
  installer_pid=
  [ "$status" -eq 0 ] || fail "quarnel.exe ended with $status"
}

# The game's files, less the installer's folder and the launcher configuration's back-up; a
# folder that a deletion emptied stays, so files are compared, not folders.
game_files() { (cd "$1" && find . -path ./updates -prune -o -type f ! -name Launcher.cfg.bak -print | sort); }
same_files() {
  local file
  [ "$(game_files "$1")" = "$(game_files "$2")" ] || return 1
  while IFS= read -r file; do cmp -s "$1/$file" "$2/$file" || return 1; done < <(game_files "$1")
}
expect_game_as() {
  same_files "$1" "$game" || { diff -r -x updates -x Launcher.cfg.bak "$1" "$game" | head -n 20 >&2; fail "$2"; }
}
# Done when the unpacked package is cleaned away and the game equals the new version.
updated() {
  [ -z "$(find "$game/updates" -mindepth 1 -maxdepth 1 -type d -name '*-1.0.0.8' -print -quit)" ] &&
    same_files "$new" "$game"
}

refuses_outside_updates() {
  local elsewhere=$work/elsewhere
  cp -r "$game/updates" "$elsewhere"
  start_installer "$elsewhere"
  refusal_box_says "$(installer_text PatchPathError)"
  expect_exit
  expect_game_as "$old" "the refused start changed the game"
  echo "quarnel.exe outside an updates folder refused to start with the PatchPathError text under the Error caption"
}

refuses_changed_game_file() {
  local kept=$work/kept
  printf '\x5a' | dd of="$game/qvtr.exe" bs=1 seek=1000 conv=notrunc status=none
  cmp -s "$game/qvtr.exe" "$old/qvtr.exe" && fail "the changed byte was already there"
  cp -a "$game" "$kept"
  start_installer "$game/updates"
  press_in_dialog Return
  # The text names the game file as Windows names it.
  local text file
  text=$(installer_text Installing_PatchErr)
  file=$(winepath -w "$game/qvtr.exe")
  refusal_box_says "${text//%1%/"$file"}"
  close_with_escape
  expect_game_as "$kept" "the refused install changed the game"
  rm -rf "$kept"
  cp "$old/qvtr.exe" "$game/qvtr.exe"
  echo "quarnel.exe refused a changed game file with the Installing_PatchErr text under the Error caption and closed with Escape"
}

# A read-only file where the package adds one keeps the run in its copy retries; closing then
# is refused with the launcher's warning, owned by the dialog, which stays.
refuses_to_close_while_installing() {
  local blocker=$game/data/textures/sky/new_sky.dds kept=$work/kept text
  cp -a "$game" "$kept"
  mkdir -p "$(dirname "$blocker")"
  echo "read-only" >"$blocker"
  chmod a-w "$blocker"
  start_installer "$game/updates"
  press_in_dialog Return
  sleep 2
  press_in_dialog Escape
  find_window "^$(launcher_text Note)\$"
  text=$(wine "$build/tests/window_texts.exe" "$window_title") || fail "the warning could not be read"
  [ "$text" = "$(launcher_text WarningForClosing)" ] || fail "the warning says '$text'"
  press_key Return
  sleep 1
  kill -0 "$installer_pid" 2>/dev/null || fail "the dialog closed during the update"
  find_window "^$(installer_text Caption)"
  kill -9 "$installer_pid"
  wait "$installer_pid" 2>/dev/null || true
  installer_pid=
  rm -rf "$game"
  mv "$kept" "$game"
  echo "quarnel.exe refused to close during the update with the WarningForClosing text under the Note caption"
}

installs_the_package() {
  start_installer "$game/updates"
  press_in_dialog Return
  for _ in $(seq 600); do updated && break; sleep 0.1; done
  updated || expect_game_as "$new" "the game did not become the new version"
  if [ -n "$screenshot" ]; then
    # The dialog shows its final report a moment after the last file is in place.
    sleep 2
    /usr/bin/import -window root "$screenshot"
    echo "$screenshot"
  fi
  close_with_escape
  echo "quarnel.exe under Wine installed the sample's package and closed with Escape"
}

if [ -z "$screenshot" ]; then
  refuses_outside_updates
  refuses_changed_game_file
  refuses_to_close_while_installing
fi
installs_the_package
