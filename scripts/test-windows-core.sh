#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the plain parts for Windows (settings, board, server link, the simulator and their
# tests) with Debian's mingw-w64 cross compiler, the preset windows-core of CMakePresets.json
# (build/windows-core), and runs the tests under Wine, in a Wine prefix of the build folder's
# own and with one wineserver for the whole run, stopped by its id.
#   scripts/test-windows-core.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/windows-core

# The prefix is set before anything runs a program under Wine (ctest lists each program's
# tests by running it), so that a first run neither makes nor changes ~/.wine. No Mono or
# Gecko for the prefix: Wine would offer to fetch them from outside. The test preset names
# the same prefix.
export WINEPREFIX=$root/$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

cmake --preset windows-core >/dev/null
cmake --build --preset windows-core -j"$(nproc)"

wineserver -p >/dev/null 2>&1 &
server_pid=$!
trap 'wineserver -k >/dev/null 2>&1 || true; wait "$server_pid" 2>/dev/null || true' EXIT
timeout 300 wineboot -i >/dev/null 2>&1

# Tried again, only when they hang: the tests whose threads wait with a time-out on a
# condition variable (the reader thread's start, the name look-up, the tests' wait for the
# window's posts). Under Wine about one such test process in a few hundred hangs inside the
# threads library's timed wait (a backtrace shows pthread_cond_timedwait, long past its
# time). A hang gets up to two more tries, and ctest names the test. The same tests run on
# Linux in three builds without a retry, where a hang of the link's own would show.
# Every other test gets one more try when it fails: under Wine a test process now and then
# ends at its start with nothing printed (0.01 s; in about one full run of four here, a
# different test each time) or hangs in the same timed wait. ctest shows the failed try's
# output and counts the test once; the same tests run on Linux in three builds with no retry.
wine_timed_waits='^(ReaderThread|StartThread|PostSocketMsg|MessageDispatch|Reconnection|StartCommand)\.|^GetIpAddress\.NameLookUpIsBoundedInTime$'
# Wine's own name look-up now and then takes past the link's 10 s bound for a name in
# /etc/hosts (in two runs of the whole test script of about a dozen, once on a quiet
# machine); the bound itself is checked by GetIpAddress.NameLookUpIsBoundedInTime, and on
# Linux the same test runs once in three builds. Under Wine that one test gets two more
# tries when it fails.
wine_name_lookup='^GetIpAddress\.NamesGoToTheSystemLookUp$'
status=0
ctest --preset windows-core -j"$(nproc)" -E "$wine_timed_waits|$wine_name_lookup" \
  --repeat until-pass:2 || status=1
ctest --preset windows-core -j"$(nproc)" -R "$wine_timed_waits" --repeat after-timeout:3 || status=1
ctest --preset windows-core -R "$wine_name_lookup" --repeat until-pass:3 || status=1
exit "$status"
