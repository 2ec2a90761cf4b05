#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks of a baseline commit and of the working tree (Release), runs each
# benchmark of both, one right after the other, and prints their figures side by side:
# label, baseline, now, unit and the aim as the working tree states it.
#
# Usage: scripts/bench-compare.sh [baseline commit, default HEAD] [benchmark ...]
#   BENCH_ARGS: arguments given to both runs of each benchmark (e.g. the flood's length, or
#               --busy for a busy desktop)
#   BENCH_TOOLS=now: the baseline's program is measured by the working tree's bench/, for
#               what the baseline's own benchmarks cannot do yet (such as --busy)
#   benchmarks: e2e_throughput_bench e2e_latency_bench e2e_idle_bench e2e_startup_bench
#               board_bench grid_bench (default: all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
base_ref=${1:-HEAD}
shift || true
benches=("$@")
((${#benches[@]})) || benches=(e2e_throughput_bench e2e_latency_bench e2e_idle_bench
  e2e_startup_bench board_bench grid_bench)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

base_src=build/bench-base-src
base_build=build/bench-base
now_build=build/bench
base_commit=$(git rev-parse "$base_ref")
# The baseline's files as the commit has them, outside git's list of worktrees; extracted with
# the time of extraction (tar -m), so that the build sees every file that changed as new.
if [ "$(cat "$base_src/.bench-commit" 2>/dev/null)" != "$base_commit" ]; then
  rm -rf "$base_src"
  mkdir -p "$base_src"
  git archive "$base_commit" | tar -x -m -C "$base_src"
  echo "$base_commit" >"$base_src/.bench-commit"
fi
rm -rf "$base_src/bench"
if [ "${BENCH_TOOLS:-}" = now ]; then
  cp -r bench "$base_src/bench"
else
  git archive "$base_commit" bench | tar -x -m -C "$base_src"
fi
build() {
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBREVIX_TESTS=OFF >/dev/null
  cmake --build "$2" -j"$(nproc)" --target "${benches[@]}" >/dev/null
}
build "$base_src" "$base_build"
build . "$now_build"

for bench in "${benches[@]}"; do
  echo "== $bench ${BENCH_ARGS:-} (baseline $(git rev-parse --short "$base_ref")${BENCH_TOOLS:+ with the benchmarks of now} | now)"
  base_out=$(mktemp)
  now_out=$(mktemp)
  # shellcheck disable=SC2086
  "$base_build/bench/$bench" ${BENCH_ARGS:-} >"$base_out" 2>/dev/null ||
    echo "(baseline run failed)" >>"$base_out"
  # shellcheck disable=SC2086
  "$now_build/bench/$bench" ${BENCH_ARGS:-} >"$now_out" 2>/dev/null || echo "(run failed)" >>"$now_out"
  python3 "$root/scripts/figures-side-by-side.py" "$base_out" "$now_out"
  rm -f "$base_out" "$now_out"
done
