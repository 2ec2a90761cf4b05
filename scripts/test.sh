#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Brevix and runs every test: the plain build, the address + undefined-behaviour
# sanitizer build and the thread sanitizer build each run the suite; every fuzzer runs for a
# short, bounded time; the Windows core runs under Wine; the plain build also runs the tests
# that drive a real browser, the screen-reader bus and hostile clients (labels browser, atspi,
# attack), is checked by clang-tidy, packaged as a .deb that is checked in turn, and runs the
# demo without a display, whose picture must show the live board. A failed step does not stop
# the later ones; the closing summary names every step's result, its tally and the total time,
# and the script fails if any step did.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${BREVIX_FUZZ_SECONDS:-20}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# die_after_fork=0: a child that a threaded test starts (the wallboard's browser tests start
# Chromium and the simulator) may start a thread between its fork and its exec, which
# ThreadSanitizer otherwise stops as a case it cannot follow.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:die_after_fork=0}
# Tests that look at the program from outside (a browser, the screen-reader bus, hostile
# clients) find nothing more under a sanitizer, and run in the plain build only.
outside_labels='browser|atspi|attack'

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
summary=()
failed_steps=0
passed_total=0 failed_total=0 skipped_total=0
hidden_noise=0
tally=""

# Lines known to be harmless, kept in the step's log but not shown: Wine's notice that its
# 32-bit half is not installed (only 64-bit programs run here), its missing display driver
# in the core tests (they open no window), and Qt's note that XDG_RUNTIME_DIR is unset (a
# root session without a login has none; Qt uses a folder of its own).
noise='wine32 is missing|multiarch needs to be enabled|dpkg --add-architecture i386|apt-get install wine32|nodrv_CreateWindow|XDG_RUNTIME_DIR'
show_without_noise() {
  grep -v -E "$noise" || true
}

# Each tally function sets `tally` from a step's log; ctest's, as "N passed, N failed,
# N skipped", also adds to the totals. (Set, not printed: a command substitution's subshell
# would lose the totals.)
ctest_tally() {
  local log=$1 total failed skipped passed
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  [ -n "$total" ] || { tally="no tally"; return; }
  failed=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
  skipped=$(grep -c '(Skipped)$' "$log" || true)
  passed=$((total - failed - skipped))
  passed_total=$((passed_total + passed))
  failed_total=$((failed_total + failed))
  skipped_total=$((skipped_total + skipped))
  tally="$passed passed, $failed failed, $skipped skipped"
}

# run_step <name> <tally function> <command...>: runs the command with its output shown (less
# the known noise) and kept in a log, and notes its result, tally and time for the summary.
run_step() {
  local name=$1 tally_of=$2 started=$SECONDS status=ok
  shift 2
  local log
  log="$logs/$(printf '%s' "$name" | tr -c 'a-zA-Z0-9' '-').log"
  printf '== %s (at %dm%02ds)\n' "$name" $((SECONDS / 60)) $((SECONDS % 60))
  if ! "$@" > >(tee "$log" | show_without_noise) 2>&1; then
    status=FAILED
    failed_steps=$((failed_steps + 1))
  fi
  wait # for the output's last lines
  hidden_noise=$((hidden_noise + $(grep -c -E "$noise" "$log" || true)))
  "$tally_of" "$log"
  summary+=("$(printf '%-30s %-6s %5ds  %s' "$name" "$status" $((SECONDS - started)) "$tally")")
}

no_tally() { tally=""; }
last_line() { tally=$(tail -n 1 "$1"); }

check_formatting() {
  find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror && echo "formatted as .clang-format says"
}
formatting_tally() {
  local places
  places=$(grep -c 'code should be clang-formatted' "$1" || true)
  tally="formatted as .clang-format says"
  ((places == 0)) || tally="$places place(s) not formatted as .clang-format says"
}

run_fuzzers() {
  CXX=clang++ cmake -S . -B build/test-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBREVIX_FUZZ=ON -DBREVIX_BENCH=OFF -DBREVIX_WERROR=ON >/dev/null &&
    cmake --build build/test-fuzz -j"$jobs" --target fuzzers || return 1
  local fuzzer corpus
  for fuzzer in build/test-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    corpus=$(mktemp -d)
    "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" >"$corpus.log" 2>&1 ||
      { cat "$corpus.log"; rm -rf "$corpus" "$corpus.log"; return 1; }
    echo "fuzzer $(basename "$fuzzer"): $(grep -E '^Done [0-9]+ runs' "$corpus.log" || tail -n 1 "$corpus.log")"
    rm -rf "$corpus" "$corpus.log"
  done
}
fuzzer_tally() {
  tally=$(sed -n 's/^fuzzer \(fuzz_[a-z_]*\): Done \([0-9]*\) runs.*/\1 \2 runs/p' "$1" | paste -sd, - | sed 's/,/, /g')
}

build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DBREVIX_WERROR=ON "$@" >/dev/null &&
    cmake --build "$dir" -j"$jobs"
}

# run_suite <build dir> [ctest options]
run_suite() {
  local dir=$1
  shift
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 300 "$@"
}

run_demo() {
  BREVIX_DEMO_BUILD=build/test-plain BREVIX_DEMO_SECONDS=12 bash scripts/demo.sh
}

run_step formatting formatting_tally check_formatting
run_step "SPDX lines" no_tally bash scripts/spdx.sh --check
run_step "fuzzers, ${fuzz_seconds}s each" fuzzer_tally run_fuzzers
run_step "Windows core under Wine" ctest_tally bash scripts/test-windows-core.sh

# brevix.exe needs a Qt cross-built for Windows, which takes about 35 minutes once: the step
# runs where that Qt is already in its cache folder, or when asked for with BREVIX_WINDOWS_EXE=1.
if [ "${BREVIX_WINDOWS_EXE:-0}" = 1 ] || bash scripts/windows-qt.sh --is-built; then
  run_step "brevix.exe under Wine" ctest_tally bash scripts/windows.sh
fi

# The three builds below are most of this script's time. They keep line tables (-g1) rather
# than full debug information: a report still names file and line, and an optimised build
# takes about a fifth less.
optimised_flags="-O2 -g1 -DNDEBUG"
# The sanitizer suites run the soak test for a shorter while; the plain suite for a minute.
export BREVIX_SOAK_SECONDS=20
run_step "thread sanitizer build" no_tally build build/test-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBREVIX_SANITIZE=thread -DBREVIX_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimised_flags"
run_step "thread sanitizer tests" ctest_tally run_suite build/test-tsan -LE "$outside_labels"

run_step "address sanitizer build" no_tally build build/test-asan -DCMAKE_BUILD_TYPE=Debug \
  -DBREVIX_SANITIZE=address -DBREVIX_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-g1"
run_step "address sanitizer tests" ctest_tally run_suite build/test-asan -LE "$outside_labels"

export BREVIX_SOAK_SECONDS=60
run_step "plain build" no_tally build build/test-plain -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimised_flags"
run_step clang-tidy last_line bash scripts/tidy.sh build/test-plain
run_step "Debian package" last_line bash scripts/check-package.sh build/test-plain
run_step "plain tests" ctest_tally run_suite build/test-plain
run_step "demo without a display" last_line run_demo

echo
echo "== summary (logs in $logs)"
printf '%s\n' "${summary[@]}"
((hidden_noise == 0)) ||
  echo "$hidden_noise known harmless line(s) not shown (Wine's wine32 notice and display driver, Qt's XDG_RUNTIME_DIR note); the logs keep them"
printf 'total time %dm%02ds, %d step(s) failed\n' $((SECONDS / 60)) $((SECONDS % 60)) "$failed_steps"
echo "tests: $passed_total passed, $failed_total failed, $skipped_total skipped"
((failed_steps == 0))
