#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Brevix and runs every test: the plain build, the address + undefined-behaviour
# sanitizer build and the thread sanitizer build each run the whole suite; every fuzzer runs
# for a short, bounded time; the plain build is also checked by clang-tidy and packaged as a
# .deb, which is checked in turn (scripts/tidy.sh, scripts/check-package.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${BREVIX_FUZZ_SECONDS:-20}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# die_after_fork=0: a child that a threaded test starts (the end-to-end tests start the
# simulator) may start a thread between its fork and its exec, which
# ThreadSanitizer otherwise stops as a case it cannot follow.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:die_after_fork=0}

# Each step's heading says when it started, so a slow step shows in the log.
step() {
  printf '== %s (at %dm%02ds)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60))
}

build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DBREVIX_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

# run_suite <build dir> [ctest options]: the sanitizer builds leave out the tests labelled
# "browser" (Chromium driven from a test), which the plain build runs.
run_suite() {
  local dir=$1
  shift
  step "tests: $dir"
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 300 "$@"
}

step formatting
find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror

step "SPDX lines"
bash scripts/spdx.sh --check

step "fuzzers, ${fuzz_seconds}s each"
CXX=clang++ cmake -S . -B build/test-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBREVIX_FUZZ=ON -DBREVIX_BENCH=OFF -DBREVIX_WERROR=ON >/dev/null
cmake --build build/test-fuzz -j"$jobs" --target fuzzers
for fuzzer in build/test-fuzz/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  corpus=$(mktemp -d)
  "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" 2>&1 | tail -n 1
  rm -rf "$corpus"
done

step "Windows core under Wine"
bash scripts/test-windows-core.sh

# brevix.exe needs a Qt cross-built for Windows, which takes about 35 minutes once: the step
# runs where that Qt is already in its cache folder, or when asked for with BREVIX_WINDOWS_EXE=1.
if [ "${BREVIX_WINDOWS_EXE:-0}" = 1 ] || bash scripts/windows-qt.sh --is-built; then
  step "brevix.exe under Wine"
  bash scripts/windows.sh
fi

# The three builds below are most of this script's time. They keep line tables (-g1) rather
# than full debug information: a report still names file and line, and an optimised build
# takes about a fifth less.
optimised_flags="-O2 -g1 -DNDEBUG"
# The sanitizer suites run the soak test for a shorter while; the plain suite for a minute.
export BREVIX_SOAK_SECONDS=20
step "thread sanitizer build"
build build/test-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVIX_SANITIZE=thread -DBREVIX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimised_flags"
run_suite build/test-tsan -LE browser

step "address sanitizer build"
build build/test-asan -DCMAKE_BUILD_TYPE=Debug -DBREVIX_SANITIZE=address -DBREVIX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1"
run_suite build/test-asan -LE browser

# The plain build last, so the closing summary is its own.
export BREVIX_SOAK_SECONDS=60
step "plain build"
build build/test-plain -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimised_flags"
step clang-tidy
bash scripts/tidy.sh build/test-plain
step "Debian package"
bash scripts/check-package.sh build/test-plain
run_suite build/test-plain
step done
