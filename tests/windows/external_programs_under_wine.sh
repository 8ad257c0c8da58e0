#!/usr/bin/env bash
# The Windows 7z.exe and xdelta3.exe that tools/build-windows.sh builds, run under Wine on what
# Debian's own 7z and xdelta3 make: an archive of a tree with Chinese names and spaces unpacks
# byte for byte, deltas made with xdelta3's defaults (LZMA secondary compression) and as
# quarnel-pack makes them decode to the new file, also under Chinese file names, 7z.exe ends
# with 2 on a damaged archive, and neither program needs a DLL that Windows does not have.
#
#   external_programs_under_wine.sh [WINDOWS_BUILD_DIR]    (default: build-windows)
#
# The Wine prefix is kept in WINDOWS_BUILD_DIR/wine-external-programs for the next run.
set -euo pipefail
skip=77
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$repo/build-windows}")
tools=$build/tools
for program in 7z xdelta3 wine x86_64-w64-mingw32-objdump; do
  command -v "$program" >/dev/null || { echo "$program is missing"; exit $skip; }
done
for program in 7z xdelta3; do
  [ -f "$tools/$program.exe" ] || { echo "$tools/$program.exe is missing (tools/build-windows.sh)"; exit $skip; }
done
# Both 7z and Wine take file names in the locale's encoding.
export LC_ALL=C.UTF-8
# shellcheck source=SCRIPTDIR/../../tools/wine-prefix.sh
. "$repo/tools/wine-prefix.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-windows-programs.XXXXXX")
trap 'wine_prefix_stop; rm -rf "$work"' EXIT
wine_prefix_start "$build/wine-external-programs"
cd "$work"
: >wine.log

# Runs one of the Windows programs; its output is shown only when a check fails.
run_windows() {
  local program=$1
  shift
  wine "$tools/$program.exe" "$@" >>"$work/wine.log" 2>&1
}

fail() {
  echo "FAILED: $*" >&2
  cat "$work/wine.log" >&2
  exit 1
}

# DLLs that every Windows installation has.
system_dlls=" advapi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll shell32.dll user32.dll "
for program in 7z xdelta3; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$tools/$program.exe" | sed -n 's/^\s*DLL Name: //p'); do
    [[ $system_dlls == *" ${dll,,} "* ]] || fail "$program.exe needs $dll"
  done
done
echo "7z.exe and xdelta3.exe need only Windows' own DLLs"

mkdir -p "tree/数据 文件/子 目录" "tree/空 文件夹"
head -c 300000 /dev/urandom >"tree/数据 文件/存档 一.dat"
seq 1 50000 >"tree/数据 文件/子 目录/说明 文本.txt"
: >"tree/数据 文件/空.bin"
echo plain >"tree/read me.txt"
# As quarnel-pack makes a package.
7z a -t7z -mx=5 -mtm=off -bd -y package.7z tree >/dev/null
# As the installer unpacks one.
run_windows 7z x package.7z -ounpacked -aoa || fail "7z.exe could not unpack the archive"
diff -r tree unpacked/tree || fail "the unpacked tree differs"
echo "an archive made by 7z unpacks with 7z.exe identically"

head -c 2000 package.7z >truncated.7z
cp package.7z flipped.7z
printf '\xff\x00\xff\x00\xff\x00\xff\x00' | dd of=flipped.7z bs=1 seek=1000 conv=notrunc status=none
echo "not an archive" >text.7z
for damaged in truncated flipped text; do
  code=0
  run_windows 7z x "$damaged.7z" -o"$damaged" -aoa || code=$?
  [ "$code" -eq 2 ] || fail "7z.exe ended with $code on the $damaged archive"
done
echo "7z.exe ends with 2 on damaged archives"

head -c 2000000 /dev/urandom >old
# Kept, inserted, and moved content.
{ head -c 700000 old; seq 1 100000; tail -c 900000 old; head -c 200000 old | tail -c 50000; } >new
xdelta3 -e -s old new default.vcdiff
[[ $(xdelta3 printhdr default.vcdiff) =~ "secondary compressor:"\ +lzma ]] ||
  fail "xdelta3's default delta has no LZMA secondary compression"
xdelta3 -e -D -S none -s old new packed.vcdiff
for delta in default packed; do
  run_windows xdelta3 -d -D -s old "$delta.vcdiff" "$delta.out" || fail "xdelta3.exe could not decode the $delta delta"
  cmp new "$delta.out" || fail "the $delta delta decodes to other bytes"
done
echo "deltas made by xdelta3, by default and as quarnel-pack makes them, decode with xdelta3.exe identically"

# Game files and packages with names outside the system's code page.
mkdir -p "文本 目录"
cp old "文本 目录/旧 文件.bin"
cp packed.vcdiff "文本 目录/差异.xd3"
run_windows xdelta3 -d -D -s "文本 目录/旧 文件.bin" "文本 目录/差异.xd3" "文本 目录/新 文件.bin" ||
  fail "xdelta3.exe could not decode with Chinese file names"
cmp new "文本 目录/新 文件.bin" || fail "the delta with Chinese file names decodes to other bytes"
echo "xdelta3.exe takes Chinese file names"
