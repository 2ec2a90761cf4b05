#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the installer and the zip of scripts/windows-package.sh under Wine, each install in a
# fresh prefix of its own (one wineserver at a time, stopped by its id):
# - the installer run silently (/S) for the user, and then, in another fresh prefix, for all
#   users (/S /AllUsers): the files in %LOCALAPPDATA%\Programs\Brevix or Program Files, the
#   Start menu entries "Brevix" and "Brevix wallboard" in the user's or all users' Start menu
#   (the launcher, its arguments and working folder) and the Uninstall key under HKCU or HKLM
#   (wine reg query), and nothing of the other mode's; the installed simulator runs from
#   there; the entries' launcher, started as they start it, makes the user's folder
#   %APPDATA%\Brevix with the sample options on the first start and runs brevix.exe there;
#   with a display (DISPLAY, as scripts/windows.sh gives it), the board it starts goes live
#   against the installed simulator on 127.0.0.1 and shows rows (its debug log in the user's
#   folder names agents; the screen is left in <build>/package-check/board-<mode>.png);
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
source "$root/scripts/simulator-port.sh"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
server_pid="" sim_pid="" board_pid="" board_folder="" port=""
# Stops the board and the simulator by their ids, and waits until they are gone: the board the
# launcher starts is no child of this script's, and the uninstaller cannot remove a running
# program.
stop_board() {
  for pid in $board_pid $sim_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  board_pid="" sim_pid=""
}
stop_wine() {
  stop_board
  [ -n "$server_pid" ] || return 0
  wineserver -k >/dev/null 2>&1 || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}
trap stop_wine EXIT
# A fresh prefix of the check's own, with one wineserver for all it runs there.
start_wine() {
  stop_wine
  export WINEPREFIX=$check/$1
  wineserver -p >/dev/null 2>&1 &
  server_pid=$!
  timeout 300 wineboot -i >/dev/null 2>&1
}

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

# The launcher starts brevix.exe as a process of its own, which Wine starts in a session of its
# own: its id is that of the process of this check's prefix whose command line is the program.
# Sets board_pid when there is one.
#   find_launched_board <program folder>
find_launched_board() {
  local exe proc command
  exe=$(winepath -w "$1/brevix.exe" 2>/dev/null | tr '[:upper:]' '[:lower:]')
  for proc in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    command=$(tr '\0"' '  ' 2>/dev/null <"$proc/cmdline" | tr '[:upper:]' '[:lower:]')
    [[ $command == *"$exe "* ]] || continue
    board_pid=${proc#/proc/}
    return 0
  done
  return 1
}

# The simulator of a program folder, started from there on a port of its own.
start_simulator() {
  (cd "$1" && exec wine ./tavrel-sim.exe --host 127.0.0.1 --port 0 --agents 40 --rate 20) \
    >"$check/tavrel-sim.out" 2>"$check/tavrel-sim.err" &
  sim_pid=$!
  port=$(simulator_port "$check/tavrel-sim.out" "$sim_pid" 600)
  [ -n "$port" ] || fault "tavrel-sim.exe in $1 did not listen"
}
# The board, once started, goes live and receives agents; the screen goes to a picture.
expect_rows() {
  if wait_for board_has_rows || wait_for board_has_rows; then
    sleep 3
    import -window root "$check/$1"
    echo "the board in $board_folder, live: $check/$1"
  else
    fault "brevix.exe in $board_folder received no agents within 120 s"
  fi
}
# The debug log, in the working folder, names each agent message the board takes in.
board_has_rows() { grep -qs 'update_agentTbl: agentid' "$board_folder"/BrevixLog-*.debug; }

# The board of the zip, started in its own folder against its simulator.
#   expect_board_live <program folder> <picture name>
expect_board_live() {
  board_folder=$1
  start_simulator "$1"
  [ -n "$port" ] || return 0
  (cd "$board_folder" && BREVIX_PRESS_START=1 exec wine ./brevix.exe -host127.0.0.1 \
    "-port$port" -debug) >"$check/brevix.log" 2>&1 &
  board_pid=$!
  expect_rows "$2"
  stop_board
}

# The simulator, started from a folder as a user would, answers --help.
expect_simulator_runs() {
  local answer
  answer=$(cd "$1" && wine ./tavrel-sim.exe --help 2>&1 | tr -d '\r' || true)
  grep -q -- '--agents' <<<"$answer" || fault "tavrel-sim.exe in $1 did not run: '$answer'"
}

# A shortcut keeps its target's full path in ANSI (the link information's local path) and its
# working folder, arguments and icon as UTF-16 texts, each after its count of characters,
# which `strings -el` shows as a first character when it is a printable one.
shortcut_target_is() { strings -a "$1" | grep -qixF -- "$2"; }
shortcut_has_text() {
  strings -el "$1" | want=$2 awk 'BEGIN { want = tolower(ENVIRON["want"]) }
    { line = tolower($0) } line == want || substr(line, 2) == want { found = 1 }
    END { exit !found }'
}

installed_files=(brevix.exe tavrel-sim.exe Brevix.ini LICENSE.txt README.txt brevix-launcher.exe
  uninstall.exe)

# One mode's silent install, its Start menu entries' first start and live board, and its
# silent uninstall, in a fresh prefix.
#   check_install <mode: user|all> <installer's arguments...>
check_install() {
  local mode=$1 installed menu key other_key user_folder entry registered value
  shift
  start_wine "wine-prefix-$mode"
  user_folder=$(windows_folder APPDATA)/Brevix
  local windows_menu="Microsoft/Windows/Start Menu/Programs/Brevix"
  if [ "$mode" = all ]; then
    installed=$(windows_folder ProgramW6432)/Brevix
    menu=$(windows_folder ProgramData)/$windows_menu
    key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brevix'
    other_key=HKCU${key#HKLM}
  else
    installed=$(windows_folder LOCALAPPDATA)/Programs/Brevix
    menu=$(windows_folder APPDATA)/$windows_menu
    key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brevix'
    other_key=HKLM${key#HKCU}
  fi
  local installed_windows
  installed_windows=$(winepath -w "$installed" 2>/dev/null)

  echo "== the installer, silently, for $mode ($*)"
  wine "$package/brevix-$version-setup.exe" "$@"
  for file in "${installed_files[@]}"; do expect_file "$installed/$file"; done
  for entry in Brevix "Brevix wallboard"; do
    expect_file "$menu/$entry.lnk"
    shortcut_target_is "$menu/$entry.lnk" "$installed_windows\\brevix-launcher.exe" ||
      fault "$entry.lnk does not start $installed_windows\\brevix-launcher.exe"
    shortcut_has_text "$menu/$entry.lnk" "$installed_windows" ||
      fault "$entry.lnk does not start in $installed_windows"
  done
  shortcut_has_text "$menu/Brevix wallboard.lnk" '-fit -restore -reconnect' ||
    fault "Brevix wallboard.lnk lacks -fit -restore -reconnect"
  registered=$(wine reg query "$key" 2>/dev/null | tr -d '\r' || true)
  for value in 'DisplayName +REG_SZ +Brevix$' "DisplayVersion +REG_SZ +$version\$" \
    'Publisher +REG_SZ +The Brevix developers$' 'DisplayIcon +REG_SZ +.*\\brevix.exe,0$' \
    'UninstallString +REG_SZ +".*\\uninstall.exe"$' 'EstimatedSize +REG_DWORD +0x[0-9a-f]+$'; do
    grep -Eq "^ +$value" <<<"$registered" || fault "the Uninstall key $key lacks $value"
  done
  grep -Fqi "InstallLocation    REG_SZ    $installed_windows" <<<"$registered" ||
    fault "the Uninstall key $key does not name $installed_windows"
  wine reg query "$other_key" >/dev/null 2>&1 && fault "an install for $mode made $other_key"
  expect_gone "$user_folder"
  expect_simulator_runs "$installed"

  # The entries' first start, as Windows starts them: their target with their arguments, in
  # their working folder. The launcher makes the user's folder with the sample options and
  # starts the program there, which here only prints its version.
  local answer
  answer=$(cd "$installed" && wine ./brevix-launcher.exe --version 2>&1 | tr -d '\r' || true)
  wait_for test -f "$user_folder/Brevix.ini" || fault "the launcher made no $user_folder/Brevix.ini"
  cmp -s "$installed/Brevix.ini" "$user_folder/Brevix.ini" ||
    fault "$user_folder/Brevix.ini is not the sample options"
  grep -qx "Brevix $version" <<<"$answer" || fault "the launcher's brevix.exe --version said '$answer'"
  if [ -n "${DISPLAY:-}" ]; then
    board_folder=$user_folder
    start_simulator "$installed"
    if [ -n "$port" ]; then
      (cd "$installed" && BREVIX_PRESS_START=1 exec wine ./brevix-launcher.exe -host127.0.0.1 \
        "-port$port" -debug) >"$check/brevix-launcher.log" 2>&1
      if wait_for find_launched_board "$installed"; then
        expect_rows "board-$mode.png"
      else
        fault "the launcher in $installed started no brevix.exe"
      fi
    fi
    stop_board
  else
    echo "the board's live run left out: no DISPLAY"
  fi

  echo "== the uninstaller, silently, for $mode"
  printf 'a layout of the user\r\n' >"$user_folder/BrevixTable.cfg"
  wine "$installed/uninstall.exe" /S
  wait_for test ! -e "$installed" || fault "the uninstaller left $installed"
  for file in "${installed_files[@]}"; do expect_gone "$installed/$file"; done
  expect_gone "$menu"
  wine reg query "$key" >/dev/null 2>&1 && fault "the Uninstall key $key is left"
  expect_file "$user_folder/BrevixTable.cfg"
  expect_file "$user_folder/Brevix.ini"
}

check_install user /S
check_install all /S /AllUsers

echo "== the zip, from a folder with a space and non-ASCII letters in its name"
portable="$check/Zip Ablage Größe ñ"
mkdir -p "$portable"
python3 -m zipfile -e "$package/brevix-$version-windows-x64.zip" "$portable"
for file in brevix.exe tavrel-sim.exe Brevix.ini LICENSE.txt README.txt; do
  expect_file "$portable/Brevix-$version/$file"
done
expect_simulator_runs "$portable/Brevix-$version"
[ -z "${DISPLAY:-}" ] || expect_board_live "$portable/Brevix-$version" board-zip.png

((faults == 0)) && echo "the installer, for the user and for all users, and the zip behave under Wine"
exit "$faults"
