#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the main window, the About box and a board filled with agents into docs/screenshots/ on a private X server,
# then photographs 400 agents as tiles with the queue panel, maximised under a window manager
# (scripts/tiles-screenshot.sh), the Day totals and an agent's day of -history
# (scripts/history-screenshot.sh), and the wallboard in Chromium (scripts/wallboard-screenshot.sh).
#   scripts/screenshots.sh [build directory]     (default: build)
# Builds brevix-screenshots in the given build directory if needed, starts Xvfb on a free
# display number, renders, and stops the X server again, also when something fails.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$repo/build}"
output="$repo/docs/screenshots"

[[ -f "$build/CMakeCache.txt" ]] || cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j2 --target brevix-screenshots >/dev/null
build=$(cd "$build" && pwd) # the renderer runs in a scratch folder

xvfb_pid=""
workdir="$(mktemp -d)"
cleanup() {
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap cleanup EXIT

source "$repo/scripts/private-display.sh"
start_private_display 90 1280x1024 "$workdir/xvfb.log"

mkdir -p "$output"
# A scratch working directory holding the sample options file, which the main window reads.
cp "$repo/docs/sample/Brevix.ini" "$workdir/"
(cd "$workdir" && DISPLAY="$display" QT_QPA_PLATFORM=xcb "$build/tools/screenshots/brevix-screenshots" "$output")

# The tiles and the queue panel, and the wallboard in Chromium, against the simulator, at
# 1920x1080.
bash "$repo/scripts/tiles-screenshot.sh" "$build" 1920x1080 "$output/board-tiles.png"
bash "$repo/scripts/history-screenshot.sh" "$build" "$output"
bash "$repo/scripts/wallboard-screenshot.sh" "$build"
bash "$repo/scripts/wallboard-screenshot.sh" "$build" 1920x1080 "$output/wallboard-tiles.png" \
    "?view=tiles"
bash "$repo/scripts/wallboard-screenshot.sh" "$build" 1920x1080 "$output/wallboard-queues.png" \
    "?view=queues"
