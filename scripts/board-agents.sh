#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced by the scripts that photograph a board serving -web.
#   wait_for_board_agents <wallboard port> <agents> <the board's log> [tries, 150 by default]
# waits, a tenth of a second a try, until the wallboard's /health counts all the agents;
# otherwise shows the board's log and fails.

wait_for_board_agents() {
  local port=$1 agents=$2 log=$3 tries=${4:-150} health=""
  for _ in $(seq "$tries"); do
    health=$(curl -s "http://127.0.0.1:$port/health" || true)
    [[ "$health" == *"\"agents\":$agents"* ]] && return 0
    sleep 0.1
  done
  cat "$log" >&2
  echo "the board did not get its $agents agents" >&2
  return 1
}
