; SPDX-License-Identifier: MIT
; The Windows installer: the portable folder's files into Program Files, a
; Start-menu entry, an uninstaller in Apps, and installed.txt beside the
; game, which makes it keep the player's progress in AppData\Roaming\Kesmora.
; The uninstaller leaves that progress unless asked (/REMOVEPROGRESS, or
; yes to its question).
;   makensis -DSTAGE=FOLDER -DOUT=kesmora-setup.exe -DVERSION=1.0 kesmora.nsi
Unicode true
Target amd64-unicode
!include "FileFunc.nsh"

Name "Kesmora"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Kesmora"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
LicenseData "${STAGE}\LICENSE.txt"
Icon "${ICON}"
UninstallIcon "${ICON}"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kesmora"

Section "Kesmora"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  FileOpen $0 "$INSTDIR\installed.txt" w
  FileWrite $0 "Installed: the player's progress is kept in AppData\Roaming\Kesmora.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts in the folder set last.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Kesmora.lnk" "$INSTDIR\kesmora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kesmora"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kesmora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Kesmora.lnk"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The progress is the player's: it goes only when asked.
  ${GetParameters} $0
  ${GetOptions} $0 "/REMOVEPROGRESS" $1
  IfErrors 0 remove_progress
  IfSilent keep_progress
  MessageBox MB_YESNO "Remove your Kesmora progress and settings too?" IDNO keep_progress
  remove_progress:
  SetShellVarContext current
  RMDir /r "$APPDATA\Kesmora"
  keep_progress:
SectionEnd
