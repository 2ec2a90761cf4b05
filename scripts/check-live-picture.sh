#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that a screenshot of the demo shows the live board: the Mode cells of ACD (yellow)
# and NOTREADY (red) agents in the sample options file's colours each cover at least 0.5 %
# of the picture. An empty board shows neither; a stale board veils its rows, so the two
# colours are left only in the counter chips (about 0.07 % each).
#   scripts/check-live-picture.sh <picture.png>
set -euo pipefail
picture=$1
pixels=$(identify -format '%[w] %[h]' "$picture" | awk '{print $1 * $2}')
histogram=$(convert "$picture" -format %c histogram:info:-)
share_of() { # <r,g,b> -> thousandths of the picture in that colour
  awk -v colour="($1)" -v pixels="$pixels" 'index($0, colour) {n += $1} END {print int(n * 1000 / pixels)}' <<<"$histogram"
}
acd=$(share_of 255,235,120)
not_ready=$(share_of 200,40,40)
if ((acd < 5 || not_ready < 5)); then
  echo "$picture does not show the live board: ACD cells $acd/1000, NOTREADY cells $not_ready/1000 of it (5/1000 each expected)" >&2
  exit 1
fi
echo "the picture shows the live board: ACD cells $acd/1000, NOTREADY cells $not_ready/1000 of it"
