#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the plain parts for Windows (settings, board, server link, the simulator and their
# tests) with Debian's mingw-w64 cross compiler and runs the tests under Wine, in a Wine prefix
# of the build folder's own and with one wineserver for the whole run, stopped by its id.
#   scripts/test-windows-core.sh [build folder, default build/test-windows]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${1:-build/test-windows}

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVIX_QT=OFF -DBREVIX_BENCH=OFF -DBREVIX_WERROR=ON \
  >/dev/null
cmake --build "$build" -j"$(nproc)"

# No Mono or Gecko for the prefix: Wine would offer to fetch them from outside.
export WINEPREFIX=$root/$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -p >/dev/null 2>&1 &
server_pid=$!
trap 'wineserver -k >/dev/null 2>&1 || true; wait "$server_pid" 2>/dev/null || true' EXIT
timeout 300 wineboot -i >/dev/null 2>&1
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure --timeout 120
