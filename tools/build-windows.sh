#!/usr/bin/env bash
# Cross-builds for Windows on Debian 12: installs the MinGW-w64 toolchain and Wine when missing,
# builds the Windows libraries from Debian's source packages into build-windows/deps
# (or $QUARNEL_WINDOWS_BUILD_DIR/deps; libraries already built there are kept), then the
# project into build-windows/: the core, quarnel.exe and the test programs, which CTest runs
# under Wine; and build-windows/bundle/, quarnel.exe with what it needs beside it.
set -euo pipefail
# A failure inside $(...) ends the script too.
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=${QUARNEL_WINDOWS_BUILD_DIR:-$source_dir/build-windows}
deps=$build_dir/deps
work=$build_dir/deps-work
toolchain=$source_dir/cmake/mingw-w64.cmake
target=x86_64-w64-mingw32
source_list=/etc/apt/sources.list.d/quarnel-windows-src.list

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev
  cmake make pkg-config dpkg-dev libboost1.74-dev googletest imagemagick
  wine wine64 fonts-wine
  # X libraries that Wine loads at run time and does not depend on.
  libxrender1 libxrandr2 libxcursor1 libxi6 libxfixes3 libxcomposite1 libxinerama1 libxxf86vm1
)
libraries=(pugixml libdeflate googletest boost_filesystem)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=() package
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Prints "type [options] uri suite components" for every enabled entry of the system's apt
# sources, whether written one per line or as deb822 stanzas.
apt_entries() {
  local lists=() stanzas=()
  shopt -s nullglob
  [ -f /etc/apt/sources.list ] && lists+=(/etc/apt/sources.list)
  lists+=(/etc/apt/sources.list.d/*.list)
  stanzas=(/etc/apt/sources.list.d/*.sources)
  shopt -u nullglob
  [ ${#lists[@]} -eq 0 ] || awk '$1 == "deb" || $1 == "deb-src"' "${lists[@]}"
  [ ${#stanzas[@]} -eq 0 ] || awk '
    function flush(   type, uri, suite, types_count, uris_count, suites_count, i, j, k) {
      if (enabled != "no") {
        types_count = split(types, type, " ")
        uris_count = split(uris, uri, " ")
        suites_count = split(suites, suite, " ")
        for (i = 1; i <= types_count; i++) for (j = 1; j <= uris_count; j++) for (k = 1; k <= suites_count; k++)
          print type[i], (signed == "" ? "" : "[signed-by=" signed "] ") uri[j], suite[k], components
      }
      types = uris = suites = components = signed = enabled = ""
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[A-Za-z-]+:/ {
      key = tolower(substr($0, 1, index($0, ":") - 1))
      value = substr($0, index($0, ":") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", value)
      if (key == "types") types = value
      else if (key == "uris") uris = value
      else if (key == "suites") suites = value
      else if (key == "components") components = value
      else if (key == "signed-by") signed = value
      else if (key == "enabled") enabled = tolower(value)
    }
    END { flush() }
  ' "${stanzas[@]}"
}

# Debian's own bookworm entries (main component), as deb-src lines; third-party archives have no sources.
bookworm_source_entries() {
  apt_entries | awk '
    $1 == "deb" {
      rest = $0; sub(/^deb[ \t]+/, "", rest)
      options = ""
      if (rest ~ /^\[/) { options = substr(rest, 1, index(rest, "]")) " "; rest = substr(rest, index(rest, "]") + 1); sub(/^[ \t]+/, "", rest) }
      split(rest, field, " ")
      if (field[2] ~ /^bookworm(-|$)/ && (" " rest " ") ~ / main /) print "deb-src " options rest
    }' | awk '!seen[$0]++'
}

# A deb-src entry for each of Debian's deb entries, unless the system has one already.
add_source_entries() {
  local wanted existing
  wanted=$(bookworm_source_entries)
  existing=$(apt_entries | grep '^deb-src ' | grep -vxF -f <(cat "$source_list" 2>/dev/null) || true)
  wanted=$(grep -vxF -f <(printf '%s\n' "$existing") <<<"$wanted" || true)
  if [ -z "$wanted" ]; then
    [ -n "$existing" ] || { echo "No Debian bookworm deb entry in the apt sources" >&2; exit 1; }
    return
  fi
  if [ "$(cat "$source_list" 2>/dev/null)" != "$wanted" ]; then
    printf '%s\n' "$wanted" | as_root tee "$source_list" >/dev/null
    as_root apt-get update -qq
  # (grep -q reads from a string: stopping early in a pipe would fail the pipe under pipefail.)
  elif ! grep -q '^Package:' <<<"$(apt-cache showsrc pugixml 2>/dev/null)"; then
    as_root apt-get update -qq
  fi
}

# Runs a command with its output in a log file; shows the end of the log when it fails.
run_logged() {
  local log=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "Failed: $* (log: $log)" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

# Unpacks Debian's source package into $work and prints its folder.
fetch_source() {
  local package=$1
  rm -rf "${work:?}/$package"
  mkdir -p "$work/$package"
  (cd "$work/$package" && run_logged "$work/$package.log" apt-get source -qq "$package")
  find "$work/$package" -mindepth 1 -maxdepth 1 -type d
}

cmake_build_install() {
  local name=$1 source=$2
  shift 2
  run_logged "$work/$name.log" cmake -S "$source" -B "$work/$name-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQUARNEL_WINDOWS_DEPS="$deps" -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF "$@"
  run_logged "$work/$name.log" nice -n 15 cmake --build "$work/$name-build" -j2
  run_logged "$work/$name.log" cmake --install "$work/$name-build"
}

build_pugixml() {
  local source
  source=$(fetch_source pugixml)
  cmake_build_install pugixml "$source" -DPUGIXML_BUILD_TESTS=OFF
}

build_libdeflate() {
  local source
  source=$(fetch_source libdeflate)
  # The Makefile guesses the archiver from the compiler's name, which the -posix suffix defeats,
  # and names the static library for MSVC, which -ldeflate would not find.
  run_logged "$work/libdeflate.log" nice -n 15 make -C "$source" -j2 CC=$target-gcc-posix AR=$target-ar \
    STATIC_LIB_SUFFIX=.a DISABLE_SHARED=1 PREFIX="$deps" install
}

build_googletest() {
  cmake_build_install googletest /usr/src/googletest -DBUILD_GMOCK=OFF
}

# Boost's headers are Debian's own, linked into the prefix so that no other header of the build
# machine comes with them; of its compiled parts only the file system library is needed, built from
# the source of the same Debian version.
build_boost_filesystem() {
  local source object objects=()
  mkdir -p "$deps/include" "$deps/lib"
  ln -sfn /usr/include/boost "$deps/include/boost"
  source=$(fetch_source boost1.74)
  mkdir -p "$work/boost_filesystem-build"
  for object in "$source"/libs/filesystem/src/*.cpp; do
    objects+=("$work/boost_filesystem-build/$(basename "${object%.cpp}").o")
    run_logged "$work/boost_filesystem.log" nice -n 15 $target-g++-posix -O2 -std=c++17 -DNDEBUG \
      -DBOOST_FILESYSTEM_STATIC_LINK=1 -DBOOST_ALL_NO_LIB -isystem "$deps/include" -c "$object" -o "${objects[-1]}"
  done
  rm -f "$deps/lib/libboost_filesystem.a"
  run_logged "$work/boost_filesystem.log" $target-ar rcs "$deps/lib/libboost_filesystem.a" "${objects[@]}"
}

build_dependencies() {
  local library pending=()
  for library in "${libraries[@]}"; do
    [ -f "$deps/stamps/$library" ] || pending+=("$library")
  done
  [ ${#pending[@]} -eq 0 ] && return
  add_source_entries
  mkdir -p "$deps/stamps" "$work"
  for library in "${pending[@]}"; do
    echo "Building $library for Windows"
    rm -f "$work/$library.log"
    "build_$library"
    touch "$deps/stamps/$library"
  done
  rm -rf "$work"
}

# The licence texts of a part of the Windows tools, named after it, and the Debian source it was built from.
install_licences() {
  local name=$1 source=$2 package version licence
  shift 2
  package=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Source)
  version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
  mkdir -p "$build_dir/tools/licenses"
  for licence in "$@"; do
    cp "$source/$licence" "$build_dir/tools/licenses/$name-$(basename "$licence")"
  done
  echo "Built from Debian's source package $package $version (apt-get source $package=$version)." \
    >"$build_dir/tools/licenses/$name-source.txt"
}

# xdelta3's secondary compressor, linked into xdelta3.exe: Debian's xdelta3 makes LZMA-compressed deltas
# unless told otherwise.
build_liblzma() {
  local source
  source=$(fetch_source xz-utils)
  cmake_build_install liblzma "$source" -DBUILD_TESTING=OFF
  install_licences xdelta3-liblzma "$source" COPYING
}

# Its configure script wants POSIX process headers; the defines are those of its own Visual Studio
# project, without the built-in self test. It takes its file names as narrow strings: a manifest
# makes UTF-8 its code page, so names outside the system's code page (Chinese ones) reach it whole.
build_xdelta3() {
  local source
  source=$(fetch_source xdelta3)
  install_licences xdelta3 "$source" COPYING
  echo "1 24 \"$source_dir/tools/windows/utf8-code-page.manifest\"" >"$work/xdelta3-manifest.rc"
  run_logged "$work/xdelta3.log" $target-windres --target=pe-x86-64 "$work/xdelta3-manifest.rc" -O coff \
    -o "$work/xdelta3-manifest.o"
  run_logged "$work/xdelta3.log" nice -n 15 $target-gcc-posix -O2 -s -static \
    -DXD3_MAIN=1 -DXD3_DEBUG=0 -DXD3_WIN32=1 -DXD3_POSIX=0 -DXD3_STDIO=0 -DXD3_USE_LARGEFILE64=1 \
    -DEXTERNAL_COMPRESSION=0 -DREGRESSION_TEST=0 -DSHELL_TESTS=0 -DSIZEOF_SIZE_T=8 -DSIZEOF_UNSIGNED_LONG_LONG=8 \
    -DSECONDARY_DJW=1 -DSECONDARY_FGK=1 -DSECONDARY_LZMA=1 -DLZMA_API_STATIC -I"$deps/include" \
    "$source/xdelta3.c" "$work/xdelta3-manifest.o" -o "$build_dir/tools/xdelta3.exe" -L"$deps/lib" -llzma
}

# The stand-alone console 7-Zip; its makefile links statically for MinGW.
build_7zip() {
  local source bundle
  source=$(fetch_source 7zip)
  bundle=$source/CPP/7zip/Bundles/Alone
  install_licences 7z "$source" DOC/License.txt DOC/copying.txt
  run_logged "$work/7zip.log" nice -n 15 make -C "$bundle" -f makefile.gcc -j2 IS_MINGW=1 \
    CC=$target-gcc-posix CXX=$target-g++-posix RC="$target-windres --target=pe-x86-64"
  cp "$bundle/_o/7za.exe" "$build_dir/tools/7z.exe"
}

# The external programs that the Windows build runs, in build-windows/tools: the same stamped steps
# as the libraries, over a list of their own (liblzma before xdelta3, which links it).
build_tools() {
  local libraries=(liblzma xdelta3 7zip)
  build_dependencies
}

build_project() {
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$source_dir" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQUARNEL_WINDOWS_DEPS="$deps" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  nice -n 10 cmake --build "$build_dir" -j "$(nproc)"
}

# What a publisher copies into a game's updates folder: the installer, the programs it runs
# with their licence texts, and its texts in each language (Quarnel.cfg is the one it reads).
make_bundle() {
  local bundle=$build_dir/bundle lang
  rm -rf "$bundle"
  mkdir -p "$bundle/licenses"
  cp "$build_dir/quarnel.exe" "$build_dir/tools/7z.exe" "$build_dir/tools/xdelta3.exe" "$bundle/"
  cp "$build_dir/tools/licenses/"* "$bundle/licenses/"
  for lang in en zh; do
    cp "$source_dir/resources/Quarnel.$lang.cfg" "$bundle/Quarnel.$lang.cfg"
  done
  cp "$source_dir/resources/Quarnel.en.cfg" "$bundle/Quarnel.cfg"
}

install_packages
build_dependencies
build_tools
build_project
make_bundle
