#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main job: builds Brevix, starts the bundled Tavrel simulator on 127.0.0.1 with four
# hundred agents, and runs the board against it with colours on, -reconnect, the grid fitted
# to the window with its state counters, the rows sorted by duration (longest first) and
# Start already pressed. The simulator restarts now and then (it closes the connection and
# refuses new ones for a few seconds), and the board rides it out. The simulator stops when
# the board is closed. Without a display the same runs maximised on a 1920x1080 Xvfb screen
# under openbox for a few seconds, one restart included, and leaves a screenshot of the board
# live again (scripts/check-live-picture.sh checks that it shows the live board).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh --demo

# BREVIX_DEMO_BUILD names a build folder configured already (the test script passes its own),
# which is then only brought up to date.
build=${BREVIX_DEMO_BUILD:-$root/build/release}
if [ -z "${BREVIX_DEMO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBREVIX_TESTS=OFF \
    -DBREVIX_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target brevix tavrel-sim
build=$(cd "$build" && pwd) # the board runs in its own folder

work=$root/build/demo
mkdir -p "$work"
cp docs/sample/Brevix.ini "$work/"
# The demo's layout sorts the rows by duration, longest first; a layout saved in the demo
# (the Save button) is kept.
if [ ! -e "$work/BrevixTable.cfg" ]; then
  printf '%s\n' '# rows shown sorted: sortcolumn=<column>,<0 ascending/1 descending>;' \
    'sortcolumn=3,1;' '' '# End Of File' >"$work/BrevixTable.cfg"
fi
agents=400

sim_pid="" board_pid="" xvfb_pid="" wm_pid=""
stop() {
  for pid in $board_pid $wm_pid $sim_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop EXIT

# At 100 messages a second: a restart every 30 s on a desktop, after 6 s without a display.
restart_after=3000
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || restart_after=600
# Agents start up to an hour into their modes, and the board takes those times
# (-servertimes), so long calls, breaks past their limit and the duration bands show at once.
"$build/tools/tavrel-sim/tavrel-sim" --host 127.0.0.1 --port 0 --agents "$agents" --rate 100 \
  --spread-start 3600 \
  --restart-after "$restart_after" --down-for 2 \
  >"$work/tavrel-sim.out" 2>"$work/tavrel-sim.err" &
sim_pid=$!
source "$root/scripts/simulator-port.sh"
port=$(simulator_port "$work/tavrel-sim.out" "$sim_pid")
[ -n "$port" ] || { cat "$work/tavrel-sim.err" >&2; echo "tavrel-sim did not start" >&2; exit 1; }
echo "tavrel-sim: $agents agents on 127.0.0.1:$port"

board=("$build/src/app/brevix" -host127.0.0.1 "-port$port" -colors -reconnect -fit -restore
  -servertimes)

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "brevix: close the window (Exit) to end the demo"
  (cd "$work" && BREVIX_PRESS_START=1 "${board[@]}")
  exit 0
fi

# No display: a private X server with a window manager, the board maximised, a few seconds of
# live traffic, then a picture.
source "$root/scripts/private-display.sh"
start_private_display 90 1920x1080 "$work/xvfb.log"

DISPLAY="$display" openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The X platform whatever QT_QPA_PLATFORM says (the test script runs with "offscreen").
(cd "$work" && DISPLAY="$display" QT_QPA_PLATFORM=xcb BREVIX_PRESS_START=1 exec "${board[@]}") \
  >"$work/brevix.log" 2>&1 &
board_pid=$!
window=""
for _ in $(seq 300); do
  # awk reads to the end: a reader that quits early would end xwininfo with SIGPIPE, and
  # under pipefail that would end this script.
  window=$(DISPLAY="$display" xwininfo -root -tree | awk '/Brevix v1\.0\.0\.1/ && !id {id = $1} END {print id}')
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "brevix showed no window; its output:" >&2
  cat "$work/brevix.log" >&2
  exit 1
fi
DISPLAY="$display" wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
seconds=${BREVIX_DEMO_SECONDS:-14}
sleep "$seconds"
kill -0 "$board_pid" 2>/dev/null || { echo "brevix ended early:" >&2; cat "$work/brevix.log" >&2; exit 1; }
picture=$work/board-live.png
# The picture is taken again, a second apart, while it catches the board in a restart.
for try in $(seq 10); do
  DISPLAY="$display" import -window root "$picture"
  bash "$root/scripts/check-live-picture.sh" "$picture" 2>"$work/picture-check.err" && break
  [ "$try" = 10 ] && { cat "$work/picture-check.err" >&2; exit 1; }
  sleep 1
done
restarts=$(grep -c "closed for a restart" "$work/tavrel-sim.err" || true)
echo "brevix ran maximised under Xvfb for $((seconds + try - 1)) s against tavrel-sim, which" \
  "restarted $restarts time(s); the board: $picture"
