# SPDX-License-Identifier: MIT
# For whom brevix.nsi installs: the user who runs it (the default, with no administrator
# rights needed) or all users of the computer, which takes an administrator's rights.
# $AllUsers holds the choice; SetShellVarContext makes $SMPROGRAMS and the registry root SHCTX
# follow it (HKCU for the user, HKLM for all users).
#   installer:    /AllUsers or /CurrentUser on the command line, then the choice page
#   uninstaller:  the mode of the install it belongs to, read from the Uninstall keys, and
#                 $KeyNamesThisFolder, whether it owns the entries and the key
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"

Var AllUsers
Var DirFromCommandLine
Var ChoiceForMe
Var ChoiceForAll
Var KeyNamesThisFolder

# Windows' "the requested operation requires elevation".
!define ERROR_ELEVATION_REQUIRED 740

# An install for all users needs an administrator's rights. Without them a silent run ends with
# ERROR_ELEVATION_REQUIRED; an interactive one starts `program` again with them (Windows asks
# for them) and ends, or, when that is declined, says so and goes back to the user's own mode.
!macro BREVIX_ELEVATE_FOR_ALL_USERS UN PROGRAM
  Function ${UN}ElevateForAllUsers
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
      Return
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
    ClearErrors
    ExecShell "runas" "${PROGRAM}" "/AllUsers"
    ${IfNot} ${Errors}
      Quit
    ${EndIf}
    MessageBox MB_OK|MB_ICONEXCLAMATION \
      "${PRODUCT} for all users of this computer takes an administrator's rights."
    StrCpy $AllUsers 0
  FunctionEnd
!macroend
!insertmacro BREVIX_ELEVATE_FOR_ALL_USERS "" "$EXEPATH"
!insertmacro BREVIX_ELEVATE_FOR_ALL_USERS "un." "$INSTDIR\uninstall.exe"

# The folders and registry root of the mode, and the installer's folder: the one /D= named,
# else that of an earlier install in the same mode, else the mode's own.
Function UseInstallMode
  ${If} $AllUsers == 1
    SetShellVarContext all
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ${Else}
    SetShellVarContext current
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
  ${EndIf}
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
  ${If} $DirFromCommandLine != ""
    StrCpy $INSTDIR $DirFromCommandLine
  ${EndIf}
FunctionEnd

Function .onInit
  StrCpy $DirFromCommandLine $INSTDIR  # /D= is in $INSTDIR before .onInit, else it is empty
  StrCpy $AllUsers 0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/AllUsers" $2
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    Call ElevateForAllUsers
  ${EndIf}
  ClearErrors
  ${GetOptions} $1 "/CurrentUser" $2
  ${IfNot} ${Errors}
    StrCpy $AllUsers 0
  ${EndIf}
  Call UseInstallMode
FunctionEnd

# The choice page, shown when the installer runs interactively.
Function InstallModePage
  !insertmacro MUI_HEADER_TEXT "Choose users" "Choose for whom ${PRODUCT} is installed."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 24u \
    "${PRODUCT} can be installed for you alone, which needs no administrator's rights, or \
for everyone using this computer, which does."
  Pop $0
  ${NSD_CreateRadioButton} 10u 32u -10u 12u "Only for &me"
  Pop $ChoiceForMe
  ${NSD_CreateRadioButton} 10u 48u -10u 12u "For &all users of this computer (administrator)"
  Pop $ChoiceForAll
  ${If} $AllUsers == 1
    ${NSD_Check} $ChoiceForAll
  ${Else}
    ${NSD_Check} $ChoiceForMe
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function InstallModePageLeave
  ${NSD_GetState} $ChoiceForAll $0
  ${If} $0 == ${BST_CHECKED}
  ${AndIf} $AllUsers != 1
    StrCpy $AllUsers 1
    Call ElevateForAllUsers
    ${If} $AllUsers != 1
      Abort  # stays on the page
    ${EndIf}
  ${ElseIf} $0 != ${BST_CHECKED}
    StrCpy $AllUsers 0
  ${EndIf}
  Call UseInstallMode
FunctionEnd

# The uninstaller belongs to the install whose Uninstall key names its folder: HKLM's for all
# users, HKCU's for the user. A folder that neither names (an install since moved elsewhere)
# loses its files only: the entries and the key are another install's.
Function un.onInit
  StrCpy $AllUsers 0
  StrCpy $KeyNamesThisFolder 1
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    Call un.ElevateForAllUsers
    ${If} $AllUsers != 1
      Quit
    ${EndIf}
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
    ${If} $1 != $INSTDIR
      StrCpy $KeyNamesThisFolder 0
    ${EndIf}
  ${EndIf}
FunctionEnd
