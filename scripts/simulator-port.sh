#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced by the scripts that start tavrel-sim on port 0.
#   simulator_port <its standard output file> <its process id> [tries, 100 by default]
# waits until the simulator says where it listens and prints the port (a line ending in CR,
# as under Wine, is read the same). Prints nothing once the simulator has ended or the tries,
# a tenth of a second each, are over; the caller says what failed.

simulator_port() {
  local out=$1 pid=$2 tries=${3:-100} port=""
  for _ in $(seq "$tries"); do
    port=$(tr -d '\r' <"$out" | sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\)$/\1/p')
    [ -n "$port" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  printf '%s' "$port"
}
