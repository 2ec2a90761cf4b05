#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced by the scripts that need an X display of their own.
#   start_private_display <first number> <width>x<height> <log file>
# starts Xvfb on the first display number from <first number> on that has neither a lock
# file nor a socket, waits for its socket, and sets `display` (":N") and `xvfb_pid`; the
# caller stops it by that id.

start_private_display() {
  local number=$1 size=$2 log=$3
  while [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ]; do
    number=$((number + 1))
  done
  Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${number}" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$log" >&2; return 1; }
    sleep 0.1
  done
  display=":$number"
}

#   start_window_manager <log file>
# starts openbox on `display`, sets `wm_pid` (the caller stops it by that id) and waits until
# it manages the screen, so that a window shown next is framed and can be maximised.
start_window_manager() {
  DISPLAY="$display" openbox --sm-disable >"$1" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>&1 | grep -q "window id" && break
    sleep 0.1
  done
}
