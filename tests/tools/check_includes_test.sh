#!/usr/bin/env bash
# tools/check-includes.sh passes on the sources as they are, and fails, naming the file,
# on a copy with one include that points up the floors planted in it.
# Usage: check_includes_test.sh SOURCE_FOLDER
set -uo pipefail
source_dir=$1
check="$source_dir/tools/check-includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! "$check" "$source_dir" >/dev/null; then fail "the sources as they are"; fi

# file the include is planted in, then the include.
cases=(
  "engine/updater.h" '#include "platform/window.h"'
  "engine/apply_steps.cpp" '#include "ui/quarnel_dlg.h"'
  "engine/crc32.cpp" '#include "platform/headless/headless_dialog.h"'
  "config/text_sets.cpp" '  #  include "app/quarnel_app.h"'
  "config/patch_info.h" '#include <wx/app.h>'
  "platform/path.cpp" '#include "resources/app_icon.h"'
  "platform/wx/template_dialog.cpp" '#include "ui/dialog_controls.h"'
  "ui/quarnel_dlg.cpp" '#include "app/pre_install_checks.h"'
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  file=${cases[i]}
  include=${cases[i + 1]}
  copy="$work/$i"
  mkdir -p "$copy"
  for folder in app config engine platform resources ui; do cp -r "$source_dir/$folder" "$copy/"; done
  printf '%s\n' "$include" >>"$copy/$file"
  if output=$("$check" "$copy" 2>&1); then
    fail "$include in $file passed"
  elif ! grep -qF "$file" <<<"$output"; then
    fail "$include in $file: the report does not name the file: $output"
  fi
done
[ "$failures" -eq 0 ] && echo "check-includes.sh: every planted include refused"
exit $((failures != 0))
