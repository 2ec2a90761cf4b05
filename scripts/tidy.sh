#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the checks of .clang-tidy on the program and its tools (src/ and tools/, headers
# included); with --all on tests/ and bench/ as well, which takes a few minutes more.
#   scripts/tidy.sh <build dir> [--all]
# The build dir must be configured (it holds compile_commands.json) and built, so that the
# generated moc files exist.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
folders='src|tools'
[ "${2:-}" = --all ] && folders='src|tools|tests|bench'
log=$(mktemp)
commands=$(mktemp -d)
trap 'rm -rf "$log" "$commands"' EXIT
# The test programs' precompiled headers are GCC's, which clang cannot read, and so are the
# warning switches that go with them: clang sees each test file as it is written.
sed -E 's# -include [^ ]*/cmake_pch\.hxx##g; s# -Wno-stringop-(overflow|overread)##g' \
  "$build/compile_commands.json" >"$commands/compile_commands.json"
if ! run-clang-tidy -quiet -j "$(nproc)" -p "$commands" "^$root/($folders)/" >"$log" 2>&1; then
  grep -E "(warning|error):" "$log" | sort -u >&2 || cat "$log" >&2
  exit 1
fi
echo "clang-tidy: $(grep -c '^clang-tidy' "$log") files, no finding"
