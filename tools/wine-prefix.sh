# Wine prefix for running the Windows test programs; source this file, then
#   wine_prefix_start <folder>   # creates the prefix when missing, starts its server, exports WINE*
#   ... run the tests (ctest, or a program under wine) ...
#   wine_prefix_stop
# shellcheck shell=bash

wine_prefix_start() {
  export WINEPREFIX
  WINEPREFIX=$(realpath -m "$1")
  export WINEDEBUG=-all
  # No .NET or HTML engine: wineboot would offer to download them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$WINEPREFIX/.quarnel-ready" ] || wine_prefix_create || return
  # The first Wine command starts helpers that keep its output open, so a pipe reading it (ctest)
  # would wait for them; started here, they hold /dev/null instead. A server that runs already
  # refuses to start again, which is fine.
  wineserver -p 2>/dev/null || true
  wine cmd /c exit >/dev/null 2>&1
}

wine_prefix_stop() {
  wineserver -k 2>/dev/null || true
}

wine_prefix_create() {
  mkdir -p "$WINEPREFIX" &&
    wineboot --init >/dev/null 2>&1 &&
    # Without a window manager every closing window would cost two seconds.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 &&
    # A crash prints a backtrace and ends instead of waiting on a dialog that nobody closes.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 &&
    # The registry reaches the disk when the server ends.
    wineserver -w &&
    touch "$WINEPREFIX/.quarnel-ready" && return
  echo "Could not create the Wine prefix $WINEPREFIX" >&2
  return 1
}

# Wine's own fonts have no Chinese, and none stands for the dialog's face 宋体 (SimSun): Debian's
# WenQuanYi Micro Hei (fonts-wqy-microhei), which has Latin letters too, is copied into the
# started prefix and replaces that face, so the dialog shows Chinese and Latin text as on a
# Chinese Windows. Done once per prefix: the font file, copied last, marks it done.
wine_prefix_link_cjk_font() {
  local font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc face
  [ -f "$font" ] || { echo "$font is missing (tools/install-deps.sh)" >&2; return 1; }
  [ -f "$WINEPREFIX/drive_c/windows/Fonts/$(basename "$font")" ] && return 0
  for face in 宋体 SimSun; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d 'WenQuanYi Micro Hei' /f \
      >/dev/null 2>&1 || return
  done
  cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
}
