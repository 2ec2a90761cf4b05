#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds a static Qt 6 (qtbase: Core, Gui, Widgets, Test and the Windows platform plugin)
# for 64-bit Windows with mingw-w64, from Debian's own qt6-base source of the same version as
# the host's Qt, whose moc, rcc and uic the cross build uses. The result lives outside the
# repository so that later runs and other clones reuse it; a stamp file marks a complete build
# and a run that finds it does nothing.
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
version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$version" ]; then
  bash "$root/scripts/install-deps.sh"
  version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
fi
prefix=$cache/qt-$version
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

work=$cache/work-$version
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
echo "== fetching qt6-base $version source"
apt-get "${apt_private[@]}" -qq update
(cd "$work" && apt-get "${apt_private[@]}" -qq source --download-only "qt6-base=$version")
# apt checked the files against the signed index; the .dsc itself carries no key we hold.
dpkg-source --no-check -x "$work"/qt6-base_*.dsc "$work/src" >/dev/null

# Debian's source leaves out the Wacom tablet headers, so no tablet events. OpenGL is off as a
# whole (INPUT_opengl=no): turning off only the opengl feature would leave the Windows platform
# plugin picking an OpenGL at run time (dynamicgl), which does not build without it.
# Everything a Widgets program and its QtTest-based tests do not use stays off. Without
# Direct2D, Qt's GUI library leaves out the DirectWrite 3 font database that the Windows
# platform plugin would otherwise offer, so that is off too (GDI fonts, Qt's default anyway).
echo "== configuring Qt for Windows"
cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_tabletevent=OFF -DINPUT_opengl=no \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_vulkan=OFF \
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF \
  >"$work/configure.log" 2>&1 || {
  tail -n 40 "$work/configure.log"
  echo "windows-qt.sh: configuring Qt for Windows failed; the whole log is $work/configure.log"
  exit 1
}

echo "== building Qt for Windows (about 35 minutes on two cores)"
started=$(date +%s)
nice -n 19 cmake --build "$work/build" -j2 >"$work/build.log" 2>&1 &
build_pid=$!
trap 'kill "$build_pid" 2>/dev/null || true' EXIT
# Ninja's "[done/all]" count, once a minute, so an hour's build is not an hour of silence.
shown=$started
while kill -0 "$build_pid" 2>/dev/null; do
  sleep 5
  if (($(date +%s) - shown >= 60)); then
    shown=$(date +%s)
    steps=$(grep -o '^\[[0-9]*/[0-9]*\]' "$work/build.log" | tail -n 1 || true)
    echo "   ${steps:-[starting]} after $((shown - started)) s"
  fi
done
wait "$build_pid" || {
  tail -n 40 "$work/build.log"
  echo "windows-qt.sh: building Qt for Windows failed; the whole log is $work/build.log"
  exit 1
}
trap - EXIT
cmake --install "$work/build" >/dev/null
echo "Qt for Windows built in $(($(date +%s) - started)) s"

date -u >"$stamp"
rm -rf "$work"
echo "$prefix" >&3
