#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build into a scratch prefix and checks what a desktop and a user get from it:
# exactly the expected files, valid menu entries and metainfo, manual pages that render
# without a warning, icons of the sizes their folders say, the launcher's working folder,
# and `brevix --help` / `--version` answered without a display.
#   check_installed.sh <build dir> <expected file list> <version>
set -euo pipefail
build=$1
expected_list=$2
version=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

# Exactly the listed files: nothing missing, nothing of the tests or benchmarks.
if ! diff -u "$expected_list" <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) \
  >"$scratch/files.diff"; then
  fail "installed files differ from $expected_list"
  cat "$scratch/files.diff" >&2
fi

# Menu entries and metainfo: clean, hints included.
for entry in "$prefix"/share/applications/*.desktop; do
  report=$(desktop-file-validate "$entry" 2>&1) || true
  [ -z "$report" ] || fail "desktop-file-validate: $report"
done
appstreamcli validate --no-net --pedantic --explain "$prefix"/share/metainfo/*.metainfo.xml \
  >"$scratch/appstream.txt" 2>&1 || {
  fail "appstreamcli validate"
  cat "$scratch/appstream.txt" >&2
}

# The entries start the installed launcher, name the installed icon and the window's class.
entry_value() { sed -n "s/^$2=//p" "$1"; }
main_entry=$(ls "$prefix"/share/applications/*.desktop | grep -v wallboard)
wall_entry=$(ls "$prefix"/share/applications/*.wallboard.desktop)
launcher=$prefix/libexec/brevix/brevix-desktop
[ "$(entry_value "$main_entry" Exec)" = "$launcher" ] || fail "main entry's Exec"
[ "$(entry_value "$wall_entry" Exec)" = "$launcher -fit -restore -reconnect" ] || fail "wallboard's Exec"
[ "$(entry_value "$wall_entry" Name)" = "Brevix wallboard" ] || fail "wallboard's Name"
icon=$(entry_value "$main_entry" Icon)
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon named $icon"
[ "$(basename "$main_entry" .desktop)" = "$icon" ] || fail "entry and icon named apart"
for entry in "$main_entry" "$wall_entry"; do
  [ "$(entry_value "$entry" StartupWMClass)" = Brevix ] || fail "$entry: StartupWMClass"
done

# Each PNG has the size of its folder; the SVG is well-formed.
for png in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
  side=$(basename "$(dirname "$(dirname "$png")")")
  file "$png" | grep -q "PNG image data, ${side/x/ x }," || fail "$png: $(file -b "$png")"
done
xmllint --noout "$prefix"/share/icons/hicolor/scalable/apps/*.svg || fail "SVG is not well-formed"

# Manual pages render without a warning from man or groff.
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l $page"
  [ -z "$warnings" ] || fail "man -l $page: $warnings"
done

# --help and --version need no display: neither DISPLAY nor a Qt platform is set.
program=$prefix/bin/brevix
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help) ||
  fail "brevix --help exit code"
[[ "$help" == "Usage: Brevix [-debug] -host<host> -port<port>"* ]] || fail "--help: $help"
[[ "$help" == *"Refer to sample Brevix.ini for detail"$'\n\n'"Extensions: "* ]] ||
  fail "--help: no extension block after the usage block: $help"
[[ "$help" == *"sortcolumn=<column>,<0 ascending/1 descending>;"*"the rows shown sorted"* ]] ||
  fail "--help: no sortcolumn line: $help"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -colors --version) ||
  fail "brevix --version exit code"
[ "$answer" = "Brevix $version" ] || fail "--version: $answer"

# The launcher: a per-user folder made on first start with the sample options in it, the
# program started there with the launcher's arguments, the user's own options never replaced.
home=$scratch/home
mkdir -p "$home"
sample=$prefix/share/doc/brevix/examples/Brevix.ini
run_launcher() { env -u DISPLAY -u QT_QPA_PLATFORM HOME="$home" "$@" "$launcher" --version; }
answer=$(run_launcher env -u XDG_CONFIG_HOME) || fail "launcher exit code"
[ "$answer" = "Brevix $version" ] || fail "launcher passes its arguments: $answer"
cmp -s "$sample" "$home/.config/brevix/Brevix.ini" || fail "launcher did not copy the sample"
echo "AUX6=Mine;" >"$home/.config/brevix/Brevix.ini"
run_launcher env -u XDG_CONFIG_HOME >/dev/null
[ "$(cat "$home/.config/brevix/Brevix.ini")" = "AUX6=Mine;" ] || fail "launcher replaced options"
run_launcher env XDG_CONFIG_HOME="$scratch/config" >/dev/null
cmp -s "$sample" "$scratch/config/brevix/Brevix.ini" || fail "launcher ignored XDG_CONFIG_HOME"
# The program's working folder is the launcher's: -debug writes its log there.
(cd "$scratch" && env -u XDG_CONFIG_HOME HOME="$home" "$launcher" --version >/dev/null)
[ ! -e "$scratch/Brevix.ini" ] || fail "launcher wrote into the caller's folder"

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed files, entries, metainfo, icons, manual pages, launcher and --help/--version: ok"
