#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes Brevix's Windows installer and portable zip from a Windows build (scripts/windows.sh):
#   <build>/package/brevix-<version>-setup.exe     (packaging/windows/brevix.nsi, makensis)
#   <build>/package/brevix-<version>-windows-x64.zip  (folder Brevix-<version>, the same files)
# Both hold brevix.exe and tavrel-sim.exe (linked statically: they need only Windows' own
# DLLs, which this script checks), the sample Brevix.ini, LICENSE.txt and README.txt; the
# installer also brevix-launcher.exe (packaging/windows/brevix-launcher.nsi), which its Start
# menu entries start.
#   scripts/windows-package.sh [build folder, default build/windows]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=$(realpath "${1:-build/windows}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "windows-package.sh: $build is not a configured build" >&2; exit 1; }
out=$build/package
files=$out/Brevix-$version
rm -rf "$out"
mkdir -p "$files"

cp "$build/src/app/brevix.exe" "$build/tools/tavrel-sim/tavrel-sim.exe" "$files/"
# The texts to read get Windows' CR LF line ends; the options file stays as the program reads it.
cp docs/sample/Brevix.ini "$files/"
sed 's/$/\r/' LICENSE >"$files/LICENSE.txt"
sed 's/$/\r/' README.md >"$files/README.txt"

# Every DLL a program names must come with Windows itself: nothing else is shipped.
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|ws2_32|msvcrt|imm32|winmm|uxtheme|dwmapi|version|shlwapi|setupapi|netapi32|userenv|wtsapi32|authz|mpr|crypt32|rpcrt4|winspool\.drv|comctl32|d3d9|d3d11|dxgi|dwrite|d2d1|bcrypt|ntdll|secur32|iphlpapi|shcore|winhttp|dnsapi|api-ms-win-[a-z0-9-]+)(\.dll)?$'
for program in "$files"/*.exe; do
  while read -r dll; do
    tr '[:upper:]' '[:lower:]' <<<"$dll" | grep -Eq "$system_dlls" ||
      { echo "windows-package.sh: $(basename "$program") needs $dll, which Windows lacks" >&2; exit 1; }
  done < <(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p')
done

icon=()
[ -f "$build/tools/icons/brevix.ico" ] && icon=(-DICON="$build/tools/icons/brevix.ico")
# The installer's Start menu entries start the launcher, which runs the program in the user's
# own folder; the zip runs where it is unpacked and has no use for it.
launcher=$out/launcher/brevix-launcher.exe
mkdir -p "$out/launcher"
makensis -V2 -DVERSION="$version" -DOUTFILE="$launcher" "${icon[@]}" \
  packaging/windows/brevix-launcher.nsi
makensis -V2 -DVERSION="$version" -DFILES="$files" -DLAUNCHER="$launcher" \
  -DOUTFILE="$out/brevix-$version-setup.exe" "${icon[@]}" packaging/windows/brevix.nsi

# Python's zipfile, as Debian's python3 has it: names are stored as UTF-8 with the flag set.
python3 - "$out/brevix-$version-windows-x64.zip" "$files" <<'PYTHON'
import os, sys, zipfile
archive, folder = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for name in sorted(os.listdir(folder)):
        z.write(os.path.join(folder, name), os.path.basename(folder) + "/" + name)
PYTHON
ls -l "$out"/*.exe "$out"/*.zip
