#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Photographs the wallboard as a wall screen shows it: the bundled simulator with 400 agents
# on 127.0.0.1, the board (offscreen) with the sample options file serving -web on a free
# port, and Chromium in kiosk mode with a fresh profile on a private X server of the given
# size.
#   scripts/wallboard-screenshot.sh [build directory] [<width>x<height>] [picture] [query]
# (defaults: build, 1920x1080, docs/screenshots/wallboard.png, none; "?view=tiles" for the
# tiles). Every process it starts is
# stopped by its id, also when something fails.
#   BREVIX_WALLBOARD_URL=<address>  photographs the wallboard a board already serves there
#                                   (the build directory is then not used)
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$repo/build}")"
size="${2:-1920x1080}"
picture="$(realpath -m "${3:-$repo/docs/screenshots/wallboard.png}")"
query="${4:-}"
agents=400

sim_pid="" board_pid="" browser_pid="" xvfb_pid=""
workdir="$(mktemp -d)"
cleanup() {
    # The browser first, with the children of its process group.
    if [[ -n "$browser_pid" ]]; then kill -- "-$browser_pid" 2>/dev/null || true; fi
    for pid in $browser_pid $board_pid $sim_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$workdir"
}
trap cleanup EXIT

# The bundled simulator and the board, on ports of their own; prints the wallboard's address.
serve_own_board() {
    [[ -f "$build/CMakeCache.txt" ]] || cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build "$build" -j2 --target brevix tavrel-sim >/dev/null

    # As in the demo: agents up to an hour into their modes, which the board takes as they come.
    "$build/tools/tavrel-sim/tavrel-sim" --host 127.0.0.1 --port 0 --agents "$agents" --rate 50 \
        --spread-start 3600 \
        >"$workdir/sim.out" 2>"$workdir/sim.err" &
    sim_pid=$!
    source "$repo/scripts/simulator-port.sh"
    port=$(simulator_port "$workdir/sim.out" "$sim_pid")
    [[ -n "$port" ]] || { cat "$workdir/sim.err" >&2; echo "tavrel-sim did not start" >&2; exit 1; }

    # A free port for the wallboard: the kernel's pick for a socket opened and closed at once.
    web_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    cp "$repo/docs/sample/Brevix.ini" "$workdir/"
    (cd "$workdir" && QT_QPA_PLATFORM=offscreen BREVIX_PRESS_START=1 exec "$build/src/app/brevix" \
        -host127.0.0.1 "-port$port" -colors -servertimes "-web$web_port") >"$workdir/brevix.log" 2>&1 &
    board_pid=$!
    source "$repo/scripts/board-agents.sh"
    wait_for_board_agents "$web_port" "$agents" "$workdir/brevix.log" || exit 1
    echo "http://127.0.0.1:$web_port/"
}
if [[ -n "${BREVIX_WALLBOARD_URL:-}" ]]; then
    url=$BREVIX_WALLBOARD_URL
else
    serve_own_board >"$workdir/url"
    url=$(cat "$workdir/url")
fi

source "$repo/scripts/private-display.sh"
start_private_display 95 "$size" "$workdir/xvfb.log"
# --test-type keeps the bar that warns of --no-sandbox off the picture.
setsid env DISPLAY="$display" chromium --kiosk --no-sandbox --disable-gpu \
    --disable-background-networking --disable-component-update --disable-sync --no-first-run \
    --test-type --password-store=basic --hide-scrollbars --window-position=0,0 \
    "--window-size=${size/x/,}" "--user-data-dir=$workdir/profile" \
    "$url$query" >"$workdir/chromium.log" 2>&1 &
browser_pid=$!
# Chromium's start, the page's snapshot and a few seconds of live traffic, still on the first
# of the pages, which turn every 10 s.
sleep "${BREVIX_WALLBOARD_SECONDS:-8}"
mkdir -p "$(dirname "$picture")"
DISPLAY="$display" import -window root "$picture"
echo "the wallboard at $size: $picture"
