#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a configured and built tree and checks it: its files are
# exactly the installed ones under /usr, lintian finds no error and no warning, apt can
# resolve its dependencies here, and dpkg installs it into a throwaway root and removes it
# again without leftovers.
#   scripts/check-package.sh <build dir>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/package" >"$scratch/cpack.txt" 2>&1 || {
  cat "$scratch/cpack.txt" >&2
  exit 1
}
deb=$build/package/brevix_${version}_$(dpkg --print-architecture).deb
echo "package: $deb"

# The package's files are the installed files, under /usr.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort \
  >"$scratch/packaged.txt"
sed 's|^|usr/|' "$root/tests/install/installed-files.txt" >"$scratch/expected.txt"
diff -u "$scratch/expected.txt" "$scratch/packaged.txt"

# Debian's own checks; informational tags (hardening flags of a plain build) are allowed.
lintian --fail-on error,warning "$deb" 2>"$scratch/lintian.txt" || {
  cat "$scratch/lintian.txt" >&2
  exit 1
}

# Every dependency can be installed from this machine's sources.
apt-get install --simulate -qq "$deb" >"$scratch/apt.txt" || {
  cat "$scratch/apt.txt" >&2
  exit 1
}

# Installed into a throwaway root and removed again: the programs run from it, and only
# dpkg's own records stay behind.
target=$scratch/root
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates" "$target/var/log"
touch "$target/var/lib/dpkg/status" "$target/var/lib/dpkg/available"
# Nothing but the package is in that root, so its dependencies are missing there by design.
dpkg --root="$target" --force-depends --force-script-chrootless -i "$deb" >"$scratch/dpkg.txt" 2>&1 || {
  cat "$scratch/dpkg.txt" >&2
  exit 1
}
[ "$(env -u DISPLAY "$target/usr/bin/brevix" --version)" = "Brevix $version" ]
"$target/usr/bin/tavrel-sim" --help >/dev/null
dpkg --root="$target" --purge brevix >/dev/null
leftovers=$(cd "$target" && find . ! -type d ! -path './var/lib/dpkg/*' ! -path './var/log/*')
if [ -n "$leftovers" ] || [ -d "$target/usr" ]; then
  echo "left behind after removal:" >&2
  echo "${leftovers:-$(find "$target/usr")}" >&2
  exit 1
fi
echo "package contents, lintian, dependencies, install and removal: ok"
