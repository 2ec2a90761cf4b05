#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Brevix and runs every test. The builds are the presets of CMakePresets.json, each in
# build/<preset>: the thread sanitizer build (dev-thread), the address + undefined-behaviour
# sanitizer build (dev) and the plain optimised build (plain) each build and run the test
# labels where they can find something the others cannot (CONTRIBUTING.md has the table);
# every fuzzer runs for a short, bounded time, two at a time; the Windows core runs under
# Wine; the plain build runs every label, including the tests that drive a real browser, the
# screen-reader bus and hostile clients, is checked by clang-tidy, packaged as a .deb that is
# checked in turn, and runs the demo without a display, whose picture must show the live
# board. A failed step does not stop the later ones; the closing summary names every step's
# result, its tally and the total time, and the script fails if any step did.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${BREVIX_FUZZ_SECONDS:-20}
export QT_QPA_PLATFORM=offscreen
# For the fuzzers; the test presets give the suites their sanitizer options (a caller's own
# values are added after them, so they win).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
summary=()
failed_steps=0
passed_total=0 failed_total=0 skipped_total=0
hidden_noise=0
tally=""
step=""
build_tallies=()

# Lines known to be harmless, kept in the step's log but not shown: Wine's notice that its
# 32-bit half is not installed (only 64-bit programs run here), its missing display driver
# in the core tests (they open no window), and Qt's note that XDG_RUNTIME_DIR is unset (a
# root session without a login has none; Qt uses a folder of its own).
noise='wine32 is missing|multiarch needs to be enabled|dpkg --add-architecture i386|apt-get install wine32|nodrv_CreateWindow|XDG_RUNTIME_DIR'
show_without_noise() {
  grep -v -E "$noise" || true
}

# Each tally function sets `tally` from a step's log; ctest's, as "N passed, N failed,
# N skipped" over every ctest run of the step, also adds to the totals and to the one-line
# summary of the builds. (Set, not printed: a command substitution's subshell would lose the
# totals.)
ctest_tally() {
  local log=$1 total failed skipped passed
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | paste -sd+ -)
  [ -n "$total" ] || { tally="no tally"; build_tallies+=("${step% tests}: no tally"); return; }
  total=$((total))
  failed=$(($(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$log" | paste -sd+ -)))
  skipped=$(grep -c '(Skipped)$' "$log" || true)
  passed=$((total - failed - skipped))
  passed_total=$((passed_total + passed))
  failed_total=$((failed_total + failed))
  skipped_total=$((skipped_total + skipped))
  tally="$passed passed, $failed failed, $skipped skipped"
  build_tallies+=("${step% tests}: $passed/$failed/$skipped")
}

# run_step <name> <tally function> <command...>: runs the command with its output shown (less
# the known noise) and kept in a log, and notes its result, tally and time for the summary.
run_step() {
  local name=$1 tally_of=$2 started=$SECONDS status=ok
  shift 2
  step=$name
  local log
  log="$logs/$(printf '%s' "$name" | tr -c 'a-zA-Z0-9' '-').log"
  printf '== %s (at %dm%02ds)\n' "$name" $((SECONDS / 60)) $((SECONDS % 60))
  local output output_pid
  exec {output}> >(tee "$log" | show_without_noise)
  output_pid=$!
  if ! "$@" >&"$output" 2>&1; then
    status=FAILED
    failed_steps=$((failed_steps + 1))
  fi
  exec {output}>&-
  wait "$output_pid" # for the output's last lines (not for a step running in the background)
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

# run_fuzzer <fuzzer> <output file>: the fuzzer's closing line, or its whole log if it failed.
run_fuzzer() {
  local fuzzer=$1 out=$2 corpus status=0
  corpus=$(mktemp -d)
  "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" >"$corpus.log" 2>&1 ||
    status=1
  if ((status == 0)); then
    echo "fuzzer $(basename "$fuzzer"): $(grep -E '^Done [0-9]+ runs' "$corpus.log" || tail -n 1 "$corpus.log")" >"$out"
  else
    cat "$corpus.log" >"$out"
  fi
  rm -rf "$corpus" "$corpus.log"
  return "$status"
}

# Each fuzzer is one process on one core: they run as many at a time as there are cores.
run_fuzzers() {
  cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j"$jobs" || return 1
  local fuzzers=() fuzzer first out pids status=0
  for fuzzer in build/fuzz/tests/fuzz/fuzz_*; do
    if [ -x "$fuzzer" ]; then fuzzers+=("$fuzzer"); fi
  done
  out=$(mktemp -d)
  for ((first = 0; first < ${#fuzzers[@]}; first += jobs)); do
    pids=()
    for fuzzer in "${fuzzers[@]:first:jobs}"; do
      run_fuzzer "$fuzzer" "$out/$(basename "$fuzzer")" &
      pids+=($!)
    done
    for pid in "${pids[@]}"; do
      wait "$pid" || status=1
    done
    for fuzzer in "${fuzzers[@]:first:jobs}"; do
      cat "$out/$(basename "$fuzzer")"
    done
  done
  rm -rf "$out"
  return "$status"
}
fuzzer_tally() {
  tally=$(sed -n 's/^fuzzer \(fuzz_[a-z_]*\): Done \([0-9]*\) runs.*/\1 \2 runs/p' "$1" | paste -sd, - | sed 's/,/, /g')
}

# build <preset>: configures and builds it, only the targets its build preset names.
build() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j"$jobs"
}

# run_suite <preset>: the test preset's labels, options and environment.
run_suite() {
  ctest --preset "$1" -j"$jobs"
}

# A test suite leaves the cores idle about half of its time (its tests wait for timers,
# sockets and child processes). The next build, or clang-tidy, runs meanwhile in the
# background at the lowest priority, so it takes only what the suite leaves and the suite
# keeps its pace; its step then waits for the rest and shows its output. Two suites never run
# at once. BREVIX_TEST_SERIAL=1 runs such a step in its turn instead.
background_command=() background_pid="" background_output=""
start_in_background() {
  background_command=("$@")
  [ "${BREVIX_TEST_SERIAL:-0}" = 1 ] && return
  background_output=$(mktemp)
  (renice -n 19 -p "$BASHPID" >/dev/null && "$@") >"$background_output" 2>&1 &
  background_pid=$!
}
finish_background() {
  [ -n "$background_pid" ] || { "${background_command[@]}"; return; }
  local status=0
  wait "$background_pid" || status=$?
  cat "$background_output"
  rm -f "$background_output"
  background_pid="" background_output=""
  return "$status"
}

run_demo() {
  BREVIX_DEMO_BUILD=build/plain BREVIX_DEMO_SECONDS=12 bash scripts/demo.sh
}

run_step formatting formatting_tally check_formatting
run_step "SPDX lines" no_tally bash scripts/spdx.sh --check
run_step "include graph" last_line python3 scripts/include-graph.py
run_step "fuzzers, ${fuzz_seconds}s each" fuzzer_tally run_fuzzers
# The thread sanitizer build starts here, below the Windows core's build and in the pauses of
# its tests under Wine.
start_in_background build dev-thread
run_step "Windows core under Wine" ctest_tally bash scripts/test-windows-core.sh

# brevix.exe needs a Qt cross-built for Windows, which takes about 35 minutes once: the step
# runs where that Qt is already in its cache folder, or when asked for with BREVIX_WINDOWS_EXE=1.
if [ "${BREVIX_WINDOWS_EXE:-0}" = 1 ] || bash scripts/windows-qt.sh --is-built; then
  run_step "brevix.exe under Wine" ctest_tally bash scripts/windows.sh
fi

# The three builds below are most of this script's time. The optimised ones keep line tables
# (-g1) rather than full debug information: a report still names file and line, and an
# optimised build takes about a fifth less. The presets hold the flags.
# The sanitizer suites run the soak test for a shorter while; the plain suite for a minute.
export BREVIX_SOAK_SECONDS=20
run_step "thread sanitizer build" no_tally finish_background
start_in_background build dev
run_step "thread sanitizer tests" ctest_tally run_suite dev-thread

run_step "address sanitizer build" no_tally finish_background
start_in_background build plain
run_step "address sanitizer tests" ctest_tally run_suite dev

export BREVIX_SOAK_SECONDS=60
run_step "plain build" no_tally finish_background
start_in_background bash scripts/tidy.sh build/plain
run_step "Debian package" last_line bash scripts/check-package.sh build/plain
run_step "plain tests" ctest_tally run_suite plain
run_step "demo without a display" last_line run_demo
run_step clang-tidy last_line finish_background

echo
echo "== summary (logs in $logs)"
printf '%s\n' "${summary[@]}"
((hidden_noise == 0)) ||
  echo "$hidden_noise known harmless line(s) not shown (Wine's wine32 notice and display driver, Qt's XDG_RUNTIME_DIR note); the logs keep them"
printf 'total time %dm%02ds, %d step(s) failed\n' $((SECONDS / 60)) $((SECONDS % 60)) "$failed_steps"
echo "tests: $passed_total passed, $failed_total failed, $skipped_total skipped"
# One line for every build's tests (passed/failed/skipped) and the whole run's time.
builds_line=""
for build_tally in "${build_tallies[@]}"; do
  builds_line+="${builds_line:+; }$build_tally"
done
printf 'builds (passed/failed/skipped): %s; total %dm%02ds\n' "$builds_line" $((SECONDS / 60)) $((SECONDS % 60))
((failed_steps == 0))
