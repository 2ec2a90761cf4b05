#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Photographs the windows of -history under a window manager: the Day totals and one agent's
# day, late in a morning. brevix-history-morning writes the record of a morning from 08:00
# (the board was down for the last 20 minutes); the bundled simulator on 127.0.0.1 sends the
# agents' states since; the board runs with -history -colors and the sample options file,
# with openbox, on a private X server, and is driven with xdotool as a supervisor would.
#   scripts/history-screenshot.sh [build directory] [picture folder]
# (defaults: build, docs/screenshots; pictures history-day-totals.png, history-agent-day.png).
# The local time is set to 11:40 through TZ, so that the pictures show a morning whenever they
# are made. Every process it starts is stopped by its id, also when something fails.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$repo/build}")"
output="$(realpath -m "${2:-$repo/docs/screenshots}")"

[[ -f "$build/CMakeCache.txt" ]] || cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j2 --target brevix tavrel-sim brevix-history-morning >/dev/null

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

# A zone whose clock reads 11:40 now (POSIX TZ counts west of Greenwich as positive).
utc_minutes=$((10#$(date -u +%H) * 60 + 10#$(date -u +%M)))
east=$(((11 * 60 + 40 - utc_minutes + 1440) % 1440))
((east > 720)) && east=$((east - 1440))
sign="-"
((east < 0)) && sign="+" && east=$((-east))
TZ="$(printf 'BRX%s%02d:%02d' "$sign" $((east / 60)) $((east % 60)))"
export TZ

cp "$repo/docs/sample/Brevix.ini" "$workdir/"
printf 'shiftstart=08:00;\n' >>"$workdir/Brevix.ini"
"$build/tools/screenshots/brevix-history-morning" "$workdir/BrevixHistory.sqlite" \
    "$workdir/since.replay" 08:00 20

"$build/tools/tavrel-sim/tavrel-sim" --host 127.0.0.1 --port 0 --replay "$workdir/since.replay" \
    --at-end idle >"$workdir/sim.out" 2>"$workdir/sim.err" &
sim_pid=$!
source "$repo/scripts/simulator-port.sh"
port=$(simulator_port "$workdir/sim.out" "$sim_pid")
[[ -n "$port" ]] || { cat "$workdir/sim.err" >&2; echo "tavrel-sim did not start" >&2; exit 1; }

source "$repo/scripts/private-display.sh"
start_private_display 96 1280x1500 "$workdir/xvfb.log"
export DISPLAY="$display"
start_window_manager "$workdir/openbox.log"

(cd "$workdir" && QT_QPA_PLATFORM=xcb BREVIX_PRESS_START=1 exec "$build/src/app/brevix" \
    -host127.0.0.1 "-port$port" -colors -history) >"$workdir/brevix.log" 2>&1 &
board_pid=$!

# The id of the first window whose title holds $1, once it is on the display.
window_titled() {
    local id=""
    for _ in $(seq 100); do
        id=$(wmctrl -l | awk -v title="$1" 'index($0, title) { print $1; exit }')
        [[ -n "$id" ]] && break
        sleep 0.1
    done
    [[ -n "$id" ]] || { wmctrl -l >&2; echo "no window titled '$1'" >&2; exit 1; }
    echo "$id"
}

board=""
for _ in $(seq 100); do
    board=$(wmctrl -l | awk 'NR == 1 { print $1 }')
    [[ -n "$board" ]] && break
    sleep 0.1
done
[[ -n "$board" ]] || { cat "$workdir/brevix.log" >&2; echo "the board is not on the display" >&2; exit 1; }
# The board below the windows it opens: a picture of a window shows what covers it.
wmctrl -i -r "$board" -e 0,40,1000,-1,-1
sleep 2 # the agents' states from the simulator

# Day totals, from the board's context menu (its last entry but About).
wmctrl -i -a "$board"
xdotool mousemove --window "$((board))" 100 120 click 3
sleep 0.5
xdotool key Up Up Return
totals=$(window_titled "Day totals")
wmctrl -i -r "$totals" -e 0,10,40,1250,440
sleep 2
mkdir -p "$output"
import -frame -window "$totals" "$output/history-day-totals.png"

# Enter on an agent's row opens the agent's day.
wmctrl -i -a "$totals"
sleep 1
xdotool key Down Down
sleep 0.5
xdotool key Return
day=$(window_titled "Agent day")
wmctrl -i -r "$day" -e 0,60,520,1100,440
wmctrl -i -a "$day"
# The time and mode under the pointer come in a tooltip, a window of their own: the picture
# is taken from the screen, the size of the agent's day with its frame.
xdotool mousemove --window "$((day))" 640 50 mousemove --window "$((day))" 650 60
sleep 2
read -r left right top bottom <<<"$(xprop -id "$day" _NET_FRAME_EXTENTS | tr -dc '0-9 ')"
frame=$(xwininfo -id "$day" | awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { printf "%dx%d+%d+%d", w + l + r, h + t + b, x - l, y - t }')
import -window root -crop "$frame" +repage "$output/history-agent-day.png"
echo "the day totals and an agent's day: $output/history-day-totals.png, $output/history-agent-day.png"
