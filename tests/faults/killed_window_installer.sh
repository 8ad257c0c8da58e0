#!/usr/bin/env bash
# The real installer window, Install pressed, killed with SIGKILL (with the tool it runs)
# while it copies a large added file, while xdelta3 rebuilds a large file, once that file
# has replaced the game's, and just before the file naming the new version is rebuilt:
# every game file is then wholly its old or wholly its new version, no temporary copy is
# left in the game folder, and a new run of the installer finishes the update, leaving
# the game as after any successful run.
#
#   killed_window_installer.sh BUILD_DIR
#
# It runs on a virtual display of its own and needs xvfb-run and xdotool.
set -euo pipefail
skip=77
if [ -z "${QUARNEL_OWN_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing"; exit $skip; }
  QUARNEL_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit $skip; }
build=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-killed.XXXXXX")
installer_pid=
cleanup() {
  [ -z "$installer_pid" ] || kill -9 -- "-$installer_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$repo/tools/make-sample.sh" --pack "$build/tools/quarnel-pack" "$work/sample" >/dev/null
old=$work/sample/versions/1.0.0.7
new=$work/sample/versions/1.0.0.8
game=$work/sample/game
# Large files, so that the kill lands while they are copied or rebuilt.
mkdir -p "$new/media" "$old/data/large" "$new/data/large"
head -c 48M /dev/urandom >"$new/media/big added.bin"
head -c 48M /dev/urandom >"$old/data/large/big patched.bin"
cp "$old/data/large/big patched.bin" "$new/data/large/big patched.bin"
head -c 1M /dev/urandom | dd of="$new/data/large/big patched.bin" bs=1M seek=20 conv=notrunc status=none
cp -a "$old/data/large" "$game/data/"
rm -f "$game/updates/"*.7z
"$build/tools/quarnel-pack" --quiet --old "$old" --new "$new" --from 1.0.0.7 --to 1.0.0.8 --output "$game/updates" >/dev/null
cp "$build/quarnel" "$game/updates/"

# Every file of either version is in the trial game as one of the two versions.
check_old_or_new() {
  local trial=$1 relative
  while IFS= read -r -d '' relative; do
    [ "$relative" = "profile/ServerList.ini" ] && continue  # the player's, never patched
    if [ -e "$trial/$relative" ]; then
      cmp -s "$old/$relative" "$trial/$relative" 2>/dev/null || cmp -s "$new/$relative" "$trial/$relative" 2>/dev/null ||
        { echo "FAIL: $relative is neither the old nor the new version"; return 1; }
    elif [ -e "$old/$relative" ] && [ -e "$new/$relative" ]; then
      echo "FAIL: $relative is missing"
      return 1
    fi
  done < <(cd "$old" && find . -type f -printf '%P\0'; cd "$new" && find . -type f -printf '%P\0')
  local leftovers
  leftovers=$(find "$trial" -name '*.quarnel-*')
  [ -z "$leftovers" ] || { echo "FAIL: temporary copies left: $leftovers"; return 1; }
}

# The game as a successful run leaves it: the new version, the player's server list, and
# the launcher configuration's back-up refreshed from the old one.
expected=$work/expected
cp -a "$new" "$expected"
cp "$old/profile/ServerList.ini" "$expected/profile/ServerList.ini"
cp "$old/profile/Launcher.cfg" "$expected/profile/Launcher.cfg.bak"

# stop_before_rebuilding TRIAL FILE: the installer's xdelta3 (found beside it first) stops
# for good once it is asked to rebuild FILE, after leaving the mark TRIAL/stopped; every
# other rebuild is the real xdelta3's.
stop_before_rebuilding() {
  cat >"$1/updates/xdelta3" <<SCRIPT
#!/bin/sh
for output; do :; done
case "\$output" in
  */updates/installer/$2) touch "$1/stopped"; exec sleep 600 ;;
esac
exec xdelta3 "\$@"
SCRIPT
  chmod +x "$1/updates/xdelta3"
}

# (Read whole: under pipefail a grep -q that stops early would fail the pipe.)
writes_copy_into() { grep -q -- "$1/.*\(deleted\|\.quarnel-\)" <<<"$(ls -l "/proc/$installer_pid/fd" 2>/dev/null)"; }

# trial NAME CONDITION [STOP_BEFORE]: a fresh copy of the game, Install pressed, killed
# once CONDITION holds; with STOP_BEFORE, its xdelta3 stops before rebuilding that file.
trial() {
  local name=$1 condition=$2 stop_before=${3:-} trial=$work/$1
  cp -a "$game" "$trial"
  [ -z "$stop_before" ] || stop_before_rebuilding "$trial" "$stop_before"
  setsid "$trial/updates/quarnel" &
  installer_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --class quarnel | head -n 1) ||
    { echo "FAIL: $name: the dialog did not appear"; return 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key Return
  local deadline=$((SECONDS + 120))
  until (TRIAL=$trial; eval "$condition"); do
    kill -0 "$installer_pid" 2>/dev/null && [ $SECONDS -lt $deadline ] ||
      { echo "FAIL: $name: the moment never came"; return 1; }
  done
  kill -9 -- "-$installer_pid"
  wait "$installer_pid" 2>/dev/null || true
  installer_pid=
  check_old_or_new "$trial"
  rm -f "$trial/updates/xdelta3" "$trial/stopped"
  NO_AT_BRIDGE=1 "$repo/tools/drive-installer.sh" "$trial/updates" 1.0.0.8 ||
    { echo "FAIL: $name: the next run did not finish the update"; return 1; }
  rm -rf "$trial/updates"
  find "$trial" -type d -empty -delete
  diff -r "$expected" "$trial" || { echo "FAIL: $name: the game differs from the new version"; return 1; }
  echo "killed $name: every file old or new, nothing left behind, the next run finished the update"
  rm -rf "$trial"
}

export NO_AT_BRIDGE=1
trial copying 'writes_copy_into "$TRIAL/media"'
trial rebuilding '[ -e "$TRIAL/updates/installer/data/large/big patched.bin" ]'
trial patched '[ -e "$TRIAL/stopped" ]' data/maps/forest/terrain.bin
trial version '[ -e "$TRIAL/stopped" ]' profile/Launcher.cfg
