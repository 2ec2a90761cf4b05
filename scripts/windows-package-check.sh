#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the installer and the zip of scripts/windows-package.sh under Wine, in a fresh prefix
# of its own (one wineserver, stopped by its id):
# - the installer run silently (/S) for the user: the files in %LOCALAPPDATA%\Programs\Brevix,
#   the sample options in the user's folder %APPDATA%\Brevix, the Start menu entries "Brevix"
#   and "Brevix wallboard" (program, arguments, working folder) and the Uninstall key
#   (wine reg query); the installed simulator runs from there; with a display (DISPLAY, as
#   scripts/windows.sh gives it), the installed brevix.exe, started in the entries' working
#   folder, goes live against the installed simulator on 127.0.0.1 and shows rows (its debug
#   log there names agents; the screen is left in <build>/package-check/board-installed.png);
# - the uninstaller run silently: no program file, entry or key is left, and the user's folder
#   keeps its BrevixTable.cfg;
# - the zip unpacked into a folder with a space and non-ASCII letters in its name: its files
#   are there, its simulator runs from there and, with a display, its board goes live there
#   (board-zip.png).
#   scripts/windows-package-check.sh [build folder, default build/windows]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build/windows}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package=$build/package
check=$build/package-check
rm -rf "$check"
mkdir -p "$check"

export WINEPREFIX=$check/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
server_pid="" sim_pid="" board_pid="" board_folder=""
stop_wine() {
  for pid in $board_pid $sim_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  wineserver -k >/dev/null 2>&1 || true
  [ -z "$server_pid" ] || wait "$server_pid" 2>/dev/null || true
}
trap stop_wine EXIT
wineserver -p >/dev/null 2>&1 &
server_pid=$!
timeout 300 wineboot -i >/dev/null 2>&1

faults=0
fault() {
  echo "FAULT: $*" >&2
  faults=1
}
expect_file() { [ -f "$1" ] || fault "missing $1"; }
expect_gone() { [ ! -e "$1" ] || fault "left behind: $1"; }

# A Windows folder of the prefix's user, as a Linux path.
windows_folder() {
  winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null
}
# Waits up to 60 s for a condition: the uninstaller goes on in a copy of itself in %TEMP%.
wait_for() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
# The board of a program folder, started in a working folder, goes live against the
# simulator of that program folder and receives agents; the screen goes to a picture.
#   expect_board_live <program folder> <working folder> <picture name>
expect_board_live() {
  local programs=$1 picture=$check/$3
  board_folder=$2
  (cd "$programs" && exec wine ./tavrel-sim.exe --host 127.0.0.1 --port 0 --agents 40 --rate 20) \
    >"$check/tavrel-sim.out" 2>"$check/tavrel-sim.err" &
  sim_pid=$!
  local port=""
  for _ in $(seq 300); do
    port=$(tr -d '\r' <"$check/tavrel-sim.out" | sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\)$/\1/p')
    [ -n "$port" ] && break
    sleep 0.2
  done
  [ -n "$port" ] || { fault "tavrel-sim.exe in $programs did not listen"; return; }
  (cd "$board_folder" && BREVIX_PRESS_START=1 exec wine "$programs/brevix.exe" -host127.0.0.1 \
    "-port$port" -debug) >"$check/brevix.log" 2>&1 &
  board_pid=$!
  if wait_for board_has_rows || wait_for board_has_rows; then
    sleep 3
    import -window root "$picture"
    echo "the board of $programs, live: $picture"
  else
    fault "brevix.exe in $programs received no agents within 120 s"
  fi
  for pid in $board_pid $sim_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  board_pid="" sim_pid=""
}
# The debug log, in the working folder, names each agent message the board takes in.
board_has_rows() { grep -qs 'update_agentTbl: agentid' "$board_folder"/BrevixLog-*.debug; }

# The simulator, started from a folder as a user would, answers --help.
expect_simulator_runs() {
  local answer
  answer=$(cd "$1" && wine ./tavrel-sim.exe --help 2>&1 | tr -d '\r' || true)
  grep -q -- '--agents' <<<"$answer" || fault "tavrel-sim.exe in $1 did not run: '$answer'"
}

installed=$(windows_folder LOCALAPPDATA)/Programs/Brevix
user_folder=$(windows_folder APPDATA)/Brevix
menu=$(windows_folder APPDATA)/Microsoft/Windows/Start\ Menu/Programs/Brevix
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brevix'
shipped=(brevix.exe tavrel-sim.exe Brevix.ini LICENSE.txt README.txt)

echo "== the installer, silently"
wine "$package/brevix-$version-setup.exe" /S
for file in "${shipped[@]}" uninstall.exe; do expect_file "$installed/$file"; done
expect_file "$user_folder/Brevix.ini"
# A shortcut holds its target, arguments and working folder as UTF-16 texts.
for entry in Brevix "Brevix wallboard"; do
  expect_file "$menu/$entry.lnk"
  texts=$(strings -el "$menu/$entry.lnk" 2>/dev/null || true)
  grep -qi 'Programs\\Brevix\\brevix.exe$' <<<"$texts" || fault "$entry.lnk does not start brevix.exe"
  grep -qi 'AppData\\Roaming\\Brevix$' <<<"$texts" || fault "$entry.lnk does not start in %APPDATA%\\Brevix"
done
strings -el "$menu/Brevix wallboard.lnk" | grep -qx -- '-fit -restore -reconnect' ||
  fault "Brevix wallboard.lnk lacks -fit -restore -reconnect"
registered=$(wine reg query "$key" 2>/dev/null | tr -d '\r' || true)
for value in 'DisplayName +REG_SZ +Brevix$' "DisplayVersion +REG_SZ +$version\$" \
  'Publisher +REG_SZ +The Brevix developers$' 'DisplayIcon +REG_SZ +.*\\brevix.exe,0$' \
  'UninstallString +REG_SZ +".*\\uninstall.exe"$' 'EstimatedSize +REG_DWORD +0x[0-9a-f]+$'; do
  grep -Eq "^ +$value" <<<"$registered" || fault "the Uninstall key lacks $value"
done
expect_simulator_runs "$installed"
if [ -n "${DISPLAY:-}" ]; then
  expect_board_live "$installed" "$user_folder" board-installed.png
else
  echo "the boards' live runs left out: no DISPLAY"
fi

echo "== the uninstaller, silently"
printf 'a layout of the user\r\n' >"$user_folder/BrevixTable.cfg"
wine "$installed/uninstall.exe" /S
wait_for test ! -e "$installed" || fault "the uninstaller left $installed"
for file in "${shipped[@]}" uninstall.exe; do expect_gone "$installed/$file"; done
expect_gone "$menu"
wine reg query "$key" >/dev/null 2>&1 && fault "the Uninstall key is left"
expect_file "$user_folder/BrevixTable.cfg"

echo "== the zip, from a folder with a space and non-ASCII letters in its name"
portable="$check/Zip Ablage Größe ñ"
mkdir -p "$portable"
python3 -m zipfile -e "$package/brevix-$version-windows-x64.zip" "$portable"
for file in "${shipped[@]}"; do expect_file "$portable/Brevix-$version/$file"; done
expect_simulator_runs "$portable/Brevix-$version"
[ -z "${DISPLAY:-}" ] ||
  expect_board_live "$portable/Brevix-$version" "$portable/Brevix-$version" board-zip.png

((faults == 0)) && echo "the installer and the zip behave under Wine"
exit "$faults"
