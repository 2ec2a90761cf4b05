#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds brevix.exe and tavrel-sim.exe for 64-bit Windows, statically, with the Qt of
# scripts/windows-qt.sh (built once into its cache folder), runs the tests under Wine on the
# offscreen platform, and then runs the board live under Wine on a private Xvfb display
# (Windows platform plugin, openbox) against tavrel-sim.exe on 127.0.0.1: it times the
# start-up to the window, beside the Linux program's when build/release holds one (or the one
# BREVIX_LINUX_PROGRAM names), and takes a screenshot, <build folder>/live/board-wine.png,
# and one of its wallboard in Chromium, <build folder>/live/wallboard-wine.png.
# Last, it makes the installer and the portable zip (scripts/windows-package.sh) and checks
# them under Wine (scripts/windows-package-check.sh).
#   scripts/windows.sh [build folder, default build/windows]
#   BREVIX_WINDOWS_CACHE=<folder>  the Qt cache (default /var/cache/brevix-windows)
#   BREVIX_WINDOWS_SCREENSHOT=<file>  also copies the screenshot there, e.g. the documentation's
#                                  docs/screenshots/board-wine.png (left alone otherwise)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${1:-build/windows}
started=$(date +%s)

# windows-qt.sh shows its progress and its errors on standard error and prints only the Qt
# prefix on standard output.
qt=$(bash scripts/windows-qt.sh) || {
  echo "windows.sh: no Qt for Windows, so no brevix.exe (the Qt build's error is above)" >&2
  exit 1
}
# The Qt is built for Windows; its moc, rcc and uic are the host's, of the same version.
# The tests' precompiled headers stay off: they are not tried with that static Qt.
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DCMAKE_BUILD_TYPE=Release \
  -DBREVIX_QT=ON -DBREVIX_BENCH=OFF -DBREVIX_WERROR=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
  >/dev/null

# The build runs a program of its own under Wine (the icon file), so Wine is up before it: a
# prefix of the build folder's own, no Mono or Gecko (Wine would offer to fetch them from
# outside), one wineserver for the whole run, stopped by its id.
export WINEPREFIX=$root/$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$root/$build/live
mkdir -p "$work"
server_pid="" xvfb_pid="" wm_pid="" sim_pid="" board_pid=""
stop() {
  for pid in $board_pid $sim_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  wineserver -k >/dev/null 2>&1 || true
  [ -z "$server_pid" ] || wait "$server_pid" 2>/dev/null || true
}
trap stop EXIT
wineserver -p >/dev/null 2>&1 &
server_pid=$!
timeout 300 wineboot -i >/dev/null 2>&1

# A private X display with a window manager, for Wine's windows: the system menu's test and
# the live board.
source "$root/scripts/private-display.sh"
start_private_display 61 1280x900 "$work/xvfb.log"
export DISPLAY=$display
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!

cmake --build "$build" -j2
ls -l "$build/src/app/brevix.exe" "$build/tools/tavrel-sim/tavrel-sim.exe"

echo "== tests under Wine"
# A failed test fails the script, at its end: the live board still runs and is pictured.
# A test that hangs in Wine's threads library gets up to two more tries (here every test:
# which of the window tests hang under Wine is not known yet; scripts/test-windows-core.sh
# tries again only the named ones); the longest test here, the soak, runs for 20 s.
tests_passed=1
BREVIX_SOAK_SECONDS=${BREVIX_SOAK_SECONDS:-20} \
  ctest --test-dir "$build" -j2 --output-on-failure --timeout 120 --repeat until-pass:3 ||
  tests_passed=0

echo "== the live board under Wine"

# The id of the board's window once it is mapped, or nothing after 30 s.
board_window() {
  for _ in $(seq 1500); do
    local window
    # Both readers take the whole output: one that quits early would end xwininfo with
    # SIGPIPE, which pipefail turns into a failure.
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Brevix v1\.0\.0\.1/ && !id {id = $1} END {print id}')
    if [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -c "IsViewable" >/dev/null; then
      echo "$window"
      return
    fi
    sleep 0.02
  done
}

# Milliseconds from the start of "$@" (in $work) to its window shown; the program is ended.
time_to_window() {
  local begin end
  begin=$(date +%s%N)
  (cd "$work" && exec "$@") >>"$work/startup.log" 2>&1 &
  board_pid=$!
  [ -n "$(board_window)" ] || { echo "no window from $*" >&2; return 1; }
  end=$(date +%s%N)
  kill "$board_pid" 2>/dev/null || true
  wait "$board_pid" 2>/dev/null || true
  board_pid=""
  echo $(((end - begin) / 1000000))
}

# The median of five runs after one that warms the caches.
startup_median() {
  local runs=()
  time_to_window "$@" >/dev/null
  for _ in 1 2 3 4 5; do runs+=("$(time_to_window "$@")"); done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p
}

exe=$root/$build/src/app/brevix.exe
echo "start-up to the window, median of 5: brevix.exe under Wine $(startup_median wine "$exe") ms"
linux_program=${BREVIX_LINUX_PROGRAM:-$root/build/release/src/app/brevix}
if [ -x "$linux_program" ]; then
  echo "start-up to the window, median of 5: Linux brevix $(startup_median "$linux_program") ms"
fi

wine "$root/$build/tools/tavrel-sim/tavrel-sim.exe" --host 127.0.0.1 --port 0 --agents 60 \
  --rate 20 >"$work/tavrel-sim.out" 2>"$work/tavrel-sim.err" &
sim_pid=$!
source "$root/scripts/simulator-port.sh"
port=$(simulator_port "$work/tavrel-sim.out" "$sim_pid" 300)
[ -n "$port" ] || { cat "$work/tavrel-sim.err" >&2; echo "tavrel-sim.exe did not start" >&2; exit 1; }

cp docs/sample/Brevix.ini "$work/"
rm -f "$work"/BrevixLog-*.debug
# With the wallboard, as a wall screen's PC would start it, on a free port: the kernel's pick
# for a socket opened and closed at once.
web_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
(cd "$work" && BREVIX_PRESS_START=1 exec wine "$exe" -host127.0.0.1 "-port$port" \
  "-web$web_port" -colors -fit -debug) >"$work/brevix.log" 2>&1 &
board_pid=$!
window=$(board_window)
[ -n "$window" ] || { echo "brevix.exe showed no window" >&2; exit 1; }
# Live with rows, not only a window: the debug log names each agent message the board takes
# in, and the wallboard's /health says the link is live and counts the agents.
health=""
for _ in $(seq 600); do
  health=$(curl -s --max-time 2 "http://127.0.0.1:$web_port/health" || true)
  grep -qs 'update_agentTbl: agentid' "$work"/BrevixLog-*.debug && [[ "$health" == *LIVE* ]] &&
    [[ "$health" != *'"agents":0'* ]] && break
  sleep 0.1
done
grep -qs 'update_agentTbl: agentid' "$work"/BrevixLog-*.debug ||
  { echo "brevix.exe took in no agents within 60 s" >&2; exit 1; }
[[ "$health" == *LIVE* && "$health" != *'"agents":0'* ]] ||
  { echo "brevix.exe's wallboard is not live with agents: /health said '$health'" >&2; exit 1; }
echo "brevix.exe's wallboard: /health $health"
BREVIX_WALLBOARD_URL=http://127.0.0.1:$web_port/ bash scripts/wallboard-screenshot.sh "" 1366x768 \
  "$work/wallboard-wine.png"
sleep "${BREVIX_WINDOWS_LIVE_SECONDS:-8}"
import -window "$window" -frame "$work/board-wine.png"
echo "the live board under Wine: $work/board-wine.png"
if [ -n "${BREVIX_WINDOWS_SCREENSHOT:-}" ]; then
  cp "$work/board-wine.png" "$BREVIX_WINDOWS_SCREENSHOT"
  echo "copied to $BREVIX_WINDOWS_SCREENSHOT"
fi
for pid in $board_pid $sim_pid; do
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
board_pid="" sim_pid=""

echo "== the installer and the zip"
# Made from this build and checked in a fresh Wine prefix of their own, on the same display.
package_passed=1
bash scripts/windows-package.sh "$build" && bash scripts/windows-package-check.sh "$build" ||
  package_passed=0
echo "windows.sh took $(($(date +%s) - started)) s"
((tests_passed)) || { echo "some tests failed under Wine (above)" >&2; exit 1; }
((package_passed)) || { echo "the installer or the zip failed their check (above)" >&2; exit 1; }
