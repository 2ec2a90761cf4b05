#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds a static Qt 6 for 64-bit Windows with mingw-w64: qtbase (Core, Gui, Widgets,
# Network, Test and the Windows platform plugin) from Debian's own qt6-base source of the same
# version as the host's Qt, whose moc, rcc and uic the cross build uses. The result lives
# outside the repository so that later runs and other clones reuse it, in a folder named after
# the Qt version and a short hash of the configuration that makes it (the configure options,
# the source packages and their versions, the toolchain file's content): a changed
# configuration builds into a folder of its own and leaves the others alone. A stamp file
# marks a complete build and a run that finds it does nothing.
#   scripts/windows-qt.sh             builds it if need be; prints the Qt prefix on its last line
#                                     (and only that on standard output: its progress and
#                                     errors go to standard error)
#   scripts/windows-qt.sh --is-built  only says by its exit status whether the cache holds it
#   BREVIX_WINDOWS_CACHE=<folder>     the cache (default /var/cache/brevix-windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Standard output carries the prefix alone, so a caller that takes it with $(...) still shows
# the progress and the errors of an hour's build; everything else goes to standard error.
exec 3>&1 1>&2

cache=${BREVIX_WINDOWS_CACHE:-/var/cache/brevix-windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$version" ]; then
  bash "$root/scripts/install-deps.sh"
  version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
fi

# Debian's source leaves out the Wacom tablet headers, so no tablet events. OpenGL is off as a
# whole (INPUT_opengl=no): turning off only the opengl feature would leave the Windows platform
# plugin picking an OpenGL at run time (dynamicgl), which does not build without it.
# Everything a Widgets program and its QtTest-based tests do not use stays off. Network is in,
# for a server on the local network, without TLS (OpenSSL is not there for mingw-w64 anyway).
# Without Direct2D, Qt's GUI library leaves out the DirectWrite 3 font database that the
# Windows platform plugin would otherwise offer, so that is off too (GDI fonts, Qt's default
# anyway).
qtbase_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_tabletevent=OFF -DINPUT_opengl=no
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_network=ON -DINPUT_ssl=no -DINPUT_openssl=no
)
sources=("qt6-base=$version")

# The cache key: whatever changes what gets built changes the folder's name.
configuration_key=$({
  printf '%s\n' "${sources[@]}" -- "${qtbase_options[@]}" --
  cat "$toolchain"
} | sha256sum | cut -c1-10)
prefix=$cache/qt-$version-$configuration_key
stamp=$prefix/brevix-build-complete

if [ "${1:-}" = --is-built ]; then
  [ -f "$stamp" ]
  exit
fi
if [ -f "$stamp" ]; then
  echo "$prefix" >&3
  exit 0
fi
bash "$root/scripts/install-deps.sh"

work=$cache/work-$version-$configuration_key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/sources" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"

# A private source list: the machine's own apt configuration is neither read nor changed.
# Security updates of qt6-base come from the security archive.
cat >"$work/apt/sources/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://security.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
# The downloads land in a root-owned folder, which apt's own download user may not write to.
apt_private=(-o APT::Sandbox::User=root -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt/sources"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
echo "== fetching the sources: ${sources[*]}"
apt-get "${apt_private[@]}" -qq update
(cd "$work" && apt-get "${apt_private[@]}" -qq source --download-only "${sources[@]}")
# apt checked the files against the signed index; the .dsc itself carries no key we hold.
dpkg-source --no-check -x "$work"/qt6-base_*.dsc "$work/qtbase" >/dev/null

# Configures $1's source (in $work/<name>) into $work/<name>-build with the options after it,
# or stops with the end of its log.
configure_module() {
  local name=$1
  shift
  echo "== configuring $name for Windows"
  cmake -S "$work/$name" -B "$work/$name-build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" "$@" \
    >"$work/$name-configure.log" 2>&1 || {
    tail -n 40 "$work/$name-configure.log"
    echo "windows-qt.sh: configuring $name for Windows failed; the whole log is" \
      "$work/$name-configure.log"
    exit 1
  }
}

# Builds and installs $1 (configured by configure_module), showing Ninja's "[done/all]" count
# once a minute, so an hour's build is not an hour of silence, and the end of its log should
# it fail.
build_module() {
  local name=$1 log=$work/$1-build.log started shown build_pid steps
  echo "== building $name for Windows"
  started=$(date +%s)
  nice -n 19 cmake --build "$work/$name-build" -j2 >"$log" 2>&1 &
  build_pid=$!
  # A stopped script stops its build too (a signal ends the script through its EXIT trap).
  # The id is put in now: the function's variable is gone when the trap runs.
  # shellcheck disable=SC2064
  trap "kill $build_pid 2>/dev/null || true" EXIT
  trap 'exit 1' INT TERM
  shown=$started
  while kill -0 "$build_pid" 2>/dev/null; do
    sleep 5
    if (($(date +%s) - shown >= 60)); then
      shown=$(date +%s)
      steps=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 1 || true)
      echo "   ${steps:-[starting]} after $((shown - started)) s"
    fi
  done
  wait "$build_pid" || {
    tail -n 40 "$log"
    echo "windows-qt.sh: building $name for Windows failed; the whole log is $log"
    exit 1
  }
  trap - EXIT INT TERM
  cmake --install "$work/$name-build" >/dev/null
  echo "$name for Windows built in $(($(date +%s) - started)) s"
}

configure_module qtbase -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${qtbase_options[@]}"
build_module qtbase

date -u >"$stamp"
rm -rf "$work"
echo "$prefix" >&3
