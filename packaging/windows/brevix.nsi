# SPDX-License-Identifier: MIT
# Brevix's Windows installer, made by scripts/windows-package.sh with Debian's makensis:
#   makensis -DVERSION=1.0.0.1 -DFILES=<folder of the files> -DOUTFILE=<setup.exe>
#            [-DICON=<brevix.ico>] packaging/windows/brevix.nsi
# It installs for the user who runs it, without administrator rights, into
# %LOCALAPPDATA%\Programs\Brevix; Start menu entries "Brevix" and "Brevix wallboard" start the
# program in the user's own folder, %APPDATA%\Brevix, which the installer makes and gives the
# sample options (never replacing the user's own), as the Linux launcher does with
# ~/.config/brevix. "Apps & features" lists it (the Uninstall key); the uninstaller removes
# every file and entry the installer made and leaves the user's folder, with its layouts, logs
# and options. /S installs and uninstalls silently.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS Win10
ManifestDPIAware true
ManifestLongPathAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Brevix"
!define PUBLISHER "The Brevix developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brevix"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"
VIAddVersionKey "OriginalFilename" "brevix-${VERSION}-setup.exe"

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_FINISHPAGE_RUN "$INSTDIR\brevix.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Brevix"
!define MUI_FINISHPAGE_RUN_FUNCTION StartFromMenuFolder

!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Brevix"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${FILES}\brevix.exe"
  File "${FILES}\tavrel-sim.exe"
  File "${FILES}\Brevix.ini"
  File "${FILES}\LICENSE.txt"
  File "${FILES}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  # The user's own folder, where the program reads its options and writes its layout and
  # debug log; the sample options only where there are none yet.
  CreateDirectory "$APPDATA\${PRODUCT}"
  ${IfNot} ${FileExists} "$APPDATA\${PRODUCT}\Brevix.ini"
    CopyFiles /SILENT "$INSTDIR\Brevix.ini" "$APPDATA\${PRODUCT}\Brevix.ini"
  ${EndIf}

  # A shortcut's working folder is the output folder when it is made.
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  SetOutPath "$APPDATA\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Brevix.lnk" "$INSTDIR\brevix.exe" "" \
    "$INSTDIR\brevix.exe" 0 SW_SHOWNORMAL "" "Live agent board"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Brevix wallboard.lnk" "$INSTDIR\brevix.exe" \
    "-fit -restore -reconnect" "$INSTDIR\brevix.exe" 0 SW_SHOWNORMAL "" \
    "Live agent board fitted to the screen, reconnecting by itself"
  SetOutPath "$INSTDIR"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brevix.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

# The finish page's "Start Brevix" starts it as the Start menu entry does.
Function StartFromMenuFolder
  SetOutPath "$APPDATA\${PRODUCT}"
  Exec '"$INSTDIR\brevix.exe"'
  SetOutPath "$INSTDIR"
FunctionEnd

# Removes exactly what the section above put in place.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}\Brevix.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Brevix wallboard.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  Delete "$INSTDIR\brevix.exe"
  Delete "$INSTDIR\tavrel-sim.exe"
  Delete "$INSTDIR\Brevix.ini"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  # Only an emptied folder goes: anything else in it is not the installer's to remove.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
