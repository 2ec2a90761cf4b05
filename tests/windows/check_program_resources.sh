#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads a Windows program's resources as Windows does and fails, naming what is wrong, unless
# it carries the manifest Windows reads at process creation (type 24, name 1) with Windows 10
# and 11 support, no elevation, long paths and per-monitor DPI awareness v2; the version
# information with the program's file name and version; and, when asked, the program icon.
#   check_program_resources.sh <program.exe> <version> <with icon: 1 or 0>
set -euo pipefail
exe=$1 version=$2 with_icon=$3
name=$(basename "$exe")
faults=0
fault() {
  echo "$name: $*" >&2
  faults=1
}

command -v wrestool >/dev/null || { echo "wrestool (Debian's icoutils) is not installed" >&2; exit 1; }

resources=$(wrestool -l "$exe")
grep -q -- '--type=24 --name=1 ' <<<"$resources" || fault "no manifest resource 1 of type 24"
manifest=$(wrestool -x -t 24 -n 1 "$exe" 2>/dev/null || true)
if [ -n "$manifest" ]; then
  xmllint --noout - <<<"$manifest" || fault "the manifest is not well-formed XML"
  for wanted in 'level="asInvoker"' 'uiAccess="false"' \
    'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' \
    '>PerMonitorV2</dpiAwareness>' '>true/pm</dpiAware>' '>true</longPathAware>' \
    "version=\"$version\""; do
    grep -qF -- "$wanted" <<<"$manifest" || fault "the manifest lacks $wanted"
  done
fi

# The version information is UTF-16: without its zero bytes, each key runs into its value.
info=$(wrestool -x --raw -t 16 "$exe" 2>/dev/null | tr -d '\0' || true)
for wanted in "OriginalFilename$name" "FileVersion$version" "ProductVersion$version" \
  "ProductNameBrevix"; do
  grep -aqF -- "$wanted" <<<"$info" || fault "the version information lacks $wanted"
done

if [ "$with_icon" = 1 ]; then
  grep -q -- '--type=14 ' <<<"$resources" || fault "no program icon"
fi
exit "$faults"
