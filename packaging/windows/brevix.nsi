# SPDX-License-Identifier: MIT
# Brevix's Windows installer, made by scripts/windows-package.sh with Debian's makensis:
#   makensis -DVERSION=1.0.0.1 -DFILES=<folder of the files> -DLAUNCHER=<brevix-launcher.exe>
#            -DOUTFILE=<setup.exe> [-DICON=<brevix.ico>] packaging/windows/brevix.nsi
# By default it installs for the user who runs it, without administrator rights, into
# %LOCALAPPDATA%\Programs\Brevix, with its Start menu entries and Uninstall key ("Apps &
# features") the user's own. Installed for all users (/AllUsers on the command line, or the
# choice page), it goes to Program Files, the Start menu of all users and the Uninstall key
# under HKLM, which takes an administrator's rights: the installer asks Windows for them by
# starting itself again. /CurrentUser asks for the default. Either way the entries "Brevix" and
# "Brevix wallboard" start brevix-launcher.exe, which runs the program in the user's own
# folder, %APPDATA%\Brevix, made with the sample options on the first start. The uninstaller
# removes every file and entry its install made and leaves the users' folders, with their
# layouts, logs and options. /S installs and uninstalls silently.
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

!addincludedir "${__FILEDIR__}"
!include "install_mode.nsh"

!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
Page custom InstallModePage InstallModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\brevix-launcher.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Brevix"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW HideStartForAllUsers
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

# .onInit and un.onInit (install_mode.nsh) have set the mode: $INSTDIR, $SMPROGRAMS and SHCTX.
Section "Brevix"
  SetOutPath "$INSTDIR"
  File "${FILES}\brevix.exe"
  File "${FILES}\tavrel-sim.exe"
  File "${FILES}\Brevix.ini"
  File "${FILES}\LICENSE.txt"
  File "${FILES}\README.txt"
  File "${LAUNCHER}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  # The launcher starts the program in the user's own folder, made on its first start; the
  # entries' working folder is the program's, which is there for every user.
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Brevix.lnk" "$INSTDIR\brevix-launcher.exe" "" \
    "$INSTDIR\brevix.exe" 0 SW_SHOWNORMAL "" "Live agent board"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Brevix wallboard.lnk" "$INSTDIR\brevix-launcher.exe" \
    "-fit -restore -reconnect" "$INSTDIR\brevix.exe" 0 SW_SHOWNORMAL "" \
    "Live agent board fitted to the screen, reconnecting by itself"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brevix.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

# An installer for all users runs with an administrator's rights, which the program started
# from its finish page would have too: there the user starts it from the Start menu instead.
Function HideStartForAllUsers
  ${If} $AllUsers == 1
    SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

# Removes exactly what the section above put in place.
Section "Uninstall"
  ${If} $KeyNamesThisFolder == 1
    Delete "$SMPROGRAMS\${PRODUCT}\Brevix.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Brevix wallboard.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
  Delete "$INSTDIR\brevix.exe"
  Delete "$INSTDIR\tavrel-sim.exe"
  Delete "$INSTDIR\Brevix.ini"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\brevix-launcher.exe"
  Delete "$INSTDIR\uninstall.exe"
  # Only an emptied folder goes: anything else in it is not the installer's to remove.
  RMDir "$INSTDIR"
SectionEnd
