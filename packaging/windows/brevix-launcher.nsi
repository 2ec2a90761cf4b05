# SPDX-License-Identifier: MIT
# The program the Start menu entries start, installed beside brevix.exe, made by
# scripts/windows-package.sh with Debian's makensis:
#   makensis -DVERSION=1.0.0.1 -DOUTFILE=<brevix-launcher.exe> [-DICON=<brevix.ico>]
#            packaging/windows/brevix-launcher.nsi
# It starts brevix.exe, with the arguments it was given, in the user's own folder,
# %APPDATA%\Brevix, where the program reads its options and writes its layout and debug log.
# On the first start it makes that folder and gives it the sample options beside brevix.exe
# (never replacing the user's own), as the Linux launcher does with ~/.config/brevix. So an
# install for all users needs nothing made in each user's profile, and one for its user alike.
# It shows nothing and ends once brevix.exe is started.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS Win10
ManifestLongPathAware true
SilentInstall silent
AutoCloseWindow true

!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Brevix"
!define PUBLISHER "The Brevix developers"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
!ifdef ICON
  Icon "${ICON}"
!endif

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} in the user's own folder"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"
VIAddVersionKey "OriginalFilename" "brevix-launcher.exe"

Section
  SetShellVarContext current
  ${IfNot} ${FileExists} "$APPDATA\${PRODUCT}\Brevix.ini"
    CreateDirectory "$APPDATA\${PRODUCT}"
    CopyFiles /SILENT "$EXEDIR\Brevix.ini" "$APPDATA\${PRODUCT}\Brevix.ini"
  ${EndIf}
  # A started program's working folder is the output folder.
  SetOutPath "$APPDATA\${PRODUCT}"
  ${GetParameters} $0
  Exec '"$EXEDIR\brevix.exe" $0'
SectionEnd
