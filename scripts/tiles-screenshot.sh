#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Photographs the board as tiles with the queue panel below them, maximised on a screen of the
# given size under a window manager: the bundled simulator with 400 agents on 127.0.0.1, the
# board with the sample options file (-colors), and openbox, on a private X server.
#   scripts/tiles-screenshot.sh [build directory] [<width>x<height>] [picture]
# (defaults: build, 1920x1080, docs/screenshots/board-tiles.png). Every process it starts is
# stopped by its id, also when something fails.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$repo/build}")"
size="${2:-1920x1080}"
picture="$(realpath -m "${3:-$repo/docs/screenshots/board-tiles.png}")"
agents=400

[[ -f "$build/CMakeCache.txt" ]] || cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j2 --target brevix tavrel-sim >/dev/null

sim_pid="" board_pid="" wm_pid="" xvfb_pid=""
workdir="$(mktemp -d)"
cleanup() {
    for pid in $board_pid $wm_pid $sim_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$workdir"
}
trap cleanup EXIT

# As in the demo: agents up to an hour into their modes, which the board takes as they come.
"$build/tools/tavrel-sim/tavrel-sim" --host 127.0.0.1 --port 0 --agents "$agents" --rate 50 \
    --spread-start 3600 >"$workdir/sim.out" 2>"$workdir/sim.err" &
sim_pid=$!
source "$repo/scripts/simulator-port.sh"
port=$(simulator_port "$workdir/sim.out" "$sim_pid")
[[ -n "$port" ]] || { cat "$workdir/sim.err" >&2; echo "tavrel-sim did not start" >&2; exit 1; }

source "$repo/scripts/private-display.sh"
start_private_display 97 "$size" "$workdir/xvfb.log"
start_window_manager "$workdir/openbox.log"

# The layout file shows the queue panel below the tiles; the wallboard's health answer says
# when every agent has come.
web_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cp "$repo/docs/sample/Brevix.ini" "$workdir/"
printf 'queuepanel=1;\n' >"$workdir/BrevixTable.cfg"
(cd "$workdir" && DISPLAY="$display" QT_QPA_PLATFORM=xcb BREVIX_PRESS_START=1 exec \
    "$build/src/app/brevix" -host127.0.0.1 "-port$port" -colors -servertimes -tiles -restore \
    "-web$web_port") >"$workdir/brevix.log" 2>&1 &
board_pid=$!
source "$repo/scripts/board-agents.sh"
wait_for_board_agents "$web_port" "$agents" "$workdir/brevix.log" 300 || exit 1

window=$(DISPLAY="$display" wmctrl -l | awk 'NR == 1 { print $1 }')
[[ -n "$window" ]] || { echo "the board's window is not on the display" >&2; exit 1; }
DISPLAY="$display" wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
# The window manager's resize, the tiles' fit to it and a few refreshes of live traffic.
sleep "${BREVIX_TILES_SECONDS:-4}"
mkdir -p "$(dirname "$picture")"
DISPLAY="$display" import -window root "$picture"
echo "the tiles at $size: $picture"
