; The installer of Zelvo for 64-bit Windows, built on Linux with NSIS by scripts/package-windows:
;   makensis -DVERSION=1.0 -DSTAGE=<the unpacked package> -DFILES=<files.nsh> -DUNFILES=<unfiles.nsh>
;            -DICON=<zelvo.ico> -DOUTFILE=<zelvo-setup-x64.exe> zelvo.nsi
; STAGE holds what the zip holds (zelvo.exe, zelvo-cli.exe, the DLLs, plugins, translation,
; licences, README.txt). FILES installs each of those files and UNFILES deletes each of them and
; then each folder it made, deepest first, so that the uninstaller removes exactly what was
; installed and nothing a user put beside it.
;
; Without administrator rights it installs for the current user into the user's programs folder
; (%LOCALAPPDATA%\Programs\Zelvo), with its Start-menu shortcut and uninstall entry under HKCU;
; run elevated it may install for every user (Program Files, HKLM). /S installs silently for the
; current user; /S /AllUsers for every user. The uninstaller takes /S, and /CurrentUser or
; /AllUsers (its uninstall entry names the mode it was installed in).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all

!define PRODUCT "Zelvo"
!define PRODUCT_ZH "Zelvo电脑文件管理辅助"
!define PUBLISHER "Zelvo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvo"
; The shortcut's name, the same in every language: the program's own title.
!define SHORTCUT "${PRODUCT_ZH}.lnk"
; The title of the program's window, by which a running copy is found.
!define WINDOW_TITLE "${PRODUCT_ZH}V${VERSION}"

Name "${PRODUCT_ZH}" "${PRODUCT_ZH}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT_ZH} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT_ZH}"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT_ZH} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "版权所有 © 2026 Zelvo"
VIAddVersionKey /LANG=1033 "ProductName" "Zelvo File Helper"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "Zelvo File Helper setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright © 2026 Zelvo"

; Per user unless elevated; the user chooses on the install-mode page when both are possible.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_LANGDLL_ALLLANGUAGES
; The language chosen at install time is the uninstaller's too (kept in the uninstall entry).
!define MUI_LANGDLL_REGISTRY_ROOT SHCTX
!define MUI_LANGDLL_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MUI_LANGDLL_REGISTRY_VALUENAME "Installer Language"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\zelvo.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

LangString SectionProgram ${LANG_SIMPCHINESE} "程序文件"
LangString SectionProgram ${LANG_ENGLISH} "The program"
LangString SectionDesktop ${LANG_SIMPCHINESE} "桌面快捷方式"
LangString SectionDesktop ${LANG_ENGLISH} "A desktop shortcut"
LangString DescProgram ${LANG_SIMPCHINESE} "zelvo.exe、zelvo-cli.exe、它们需要的 Qt 和运行库文件、说明文件、许可证，以及“开始”菜单里的快捷方式。"
LangString DescProgram ${LANG_ENGLISH} "zelvo.exe, zelvo-cli.exe, the Qt and runtime files they need, the read-me, the licences and the Start-menu shortcut."
LangString DescDesktop ${LANG_SIMPCHINESE} "在桌面上放一个启动本程序的快捷方式。"
LangString DescDesktop ${LANG_ENGLISH} "Puts a shortcut that starts the program on the desktop."
LangString StillRunning ${LANG_SIMPCHINESE} "${PRODUCT_ZH} 正在运行。请先关闭它，然后点“重试”。"
LangString StillRunning ${LANG_ENGLISH} "${PRODUCT_ZH} is running. Close it, then choose Retry."
LangString ShortcutComment ${LANG_SIMPCHINESE} "文件管理、大文件查找、图片类型分析、浏览器缓存管理"
LangString ShortcutComment ${LANG_ENGLISH} "File manager, large-file finder, picture types, browser caches"

Section "!$(SectionProgram)" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetOutPath "$INSTDIR"  ; the shortcut's working folder
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\zelvo.exe" "" "$INSTDIR\zelvo.exe" 0 SW_SHOWNORMAL "" "$(ShortcutComment)"

  ; The entry in "Apps and features", under the hive of the install mode (SHCTX).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_ZH}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zelvo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S /$MultiUser.InstallMode'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2  ; in KiB, as the entry has it
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "$(SectionDesktop)" SecDesktop
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\zelvo.exe" "" "$INSTDIR\zelvo.exe" 0 SW_SHOWNORMAL "" "$(ShortcutComment)"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} $(DescProgram)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} $(DescDesktop)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Files of a running program cannot be replaced or deleted: while its window is open, the user is
; asked to close it; a silent run (or Cancel) ends with exit code 2 and changes nothing.
!macro CLOSED_FIRST
  closed_first_check:
  FindWindow $0 "" "${WINDOW_TITLE}"
  StrCmp $0 0 closed_first_done
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY closed_first_check
  SetErrorLevel 2
  Quit
  closed_first_done:
!macroend

Function .onInit
  !insertmacro MULTIUSER_INIT
  !insertmacro MUI_LANGDLL_DISPLAY
  !insertmacro CLOSED_FIRST
FunctionEnd

Section "Uninstall"
  ; Each file that was installed, then each folder that was made, if nothing else is in it.
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; A per-user install may have made the user's programs folder itself: it goes too when empty.
  StrCmp $MultiUser.InstallMode "CurrentUser" 0 +2
    RMDir "$INSTDIR\.."
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$DESKTOP\${SHORTCUT}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  !insertmacro MUI_UNGETLANGUAGE
  !insertmacro CLOSED_FIRST
FunctionEnd
