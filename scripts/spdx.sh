#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Gives every source file an SPDX licence line near its top: C++ sources and headers, shell
# and Python scripts, CMake files, the launcher's template. A file that starts with "#!"
# keeps that line first.
#   scripts/spdx.sh            adds the line to each file that has none
#   scripts/spdx.sh --check    lists the files without it and fails if there are any
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
licence="SPDX-License-Identifier: MIT"
check_only=0
[ "${1:-}" = --check ] && check_only=1

source_files() {
  find src tests tools bench scripts packaging -type f \( -name '*.cpp' -o -name '*.h' \
    -o -name '*.sh' -o -name '*.sh.in' -o -name '*.py' -o -name '*.cmake' \
    -o -name CMakeLists.txt \) -print
  echo CMakeLists.txt
}

comment_for() {
  case $1 in
  *.cpp | *.h) echo "// $licence" ;;
  *) echo "# $licence" ;;
  esac
}

missing=0
while IFS= read -r file; do
  # The line counts within the first five lines, where a licence header belongs.
  sed -n 1,5p "$file" | grep -c "$licence" >/dev/null && continue
  missing=$((missing + 1))
  if ((check_only)); then
    echo "no SPDX line: $file" >&2
    continue
  fi
  line=$(comment_for "$file")
  if [[ $(sed -n 1p "$file") == '#!'* ]]; then
    sed -i "1a $line" "$file"
  else
    sed -i "1i $line" "$file"
  fi
  echo "added: $file"
done < <(source_files | LC_ALL=C sort)

if ((check_only && missing)); then
  echo "$missing file(s) without \"$licence\"; bash scripts/spdx.sh adds it" >&2
  exit 1
fi
