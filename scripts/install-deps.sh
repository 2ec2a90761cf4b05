#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages Brevix needs to build, test, package and run its demo.
# Skips apt entirely when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev googletest
  clang clang-format libclang-rt-14-dev git python3
  xvfb xauth x11-utils imagemagick fonts-dejavu-core fonts-wine
  locales qt6-qpa-plugins openbox wmctrl
  qt6-svg-dev clang-tidy
  qt6-httpserver-dev qt6-websockets-dev chromium
  desktop-file-utils appstream man-db groff-base file libxml2-utils dpkg-dev lintian
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine wine64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
