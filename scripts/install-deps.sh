#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages Brevix needs.
#   install-deps.sh          everything: build, tests, fuzzers, Windows core under Wine,
#                            browser and screen-reader checks, package
#   install-deps.sh --demo   only what the demo needs: the build and a private X display
# Skips apt entirely when everything is already there.
set -euo pipefail

demo_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-svg-dev qt6-qpa-plugins libsqlite3-dev
  xvfb xauth x11-utils imagemagick fonts-dejavu-core fonts-wine openbox wmctrl xdotool
)
test_packages=(
  libgtest-dev googletest qt6-websockets-dev
  clang clang-format libclang-rt-14-dev clang-tidy lld git locales
  chromium fonts-urw-base35 curl python3 at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0
  desktop-file-utils appstream man-db groff-base file libxml2-utils dpkg-dev lintian
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine wine64 icoutils nsis
)

packages=("${demo_packages[@]}")
[ "${1:-}" = --demo ] || packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  # The status is read whole; a reader that stopped early could fail the pipe.
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
