; The Windows installer of both programs, for the user who runs it: no administrator rights,
; the programs in %LOCALAPPDATA%\Programs\OSSIO, where the user can write, so that each keeps
; its pose beside itself as it does anywhere else. Start-menu shortcuts, an entry under the
; user's installed apps, and on request a shortcut in the user's Startup folder. The
; uninstaller removes all of it but the poses (OSSIO.ini, OSSIA.ini), as apt's remove keeps a
; user's ~/.config.
;
; Silent: setup.exe /S [/STARTUP=OSSIO[,OSSIA]] [/D=FOLDER]; uninstall.exe /S. Without
; /STARTUP a repeated install keeps the Startup shortcuts there are; /STARTUP= removes them.
;
; Made by the build's target installer (installer.cmake) from the files the build installs,
; which the zip holds too; the values below come from project() there (installer_values.nsh).

Unicode true
Target amd64-unicode
ManifestSupportedOS all
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "installer_values.nsh"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "StrFunc.nsh"
${StrStr}

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT_KEY}"
!define UNINSTALLER "uninstall.exe"

Name "${PRODUCT_NAME}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT_KEY}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT_NAME} ${VERSION}"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${NOTICE}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT_NAME} ${VERSION} のインストーラー"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\${FIRST_PROGRAM}.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunNow)"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(PosesStay)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for a system whose language is neither.
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

LangString ProgramsSection ${LANG_JAPANESE} "プログラム"
LangString ProgramsSection ${LANG_ENGLISH} "Programs"
LangString StartAtSignIn ${LANG_JAPANESE} "サインイン時に起動"
LangString StartAtSignIn ${LANG_ENGLISH} "Start when I sign in"
LangString RunNow ${LANG_JAPANESE} "${FIRST_PROGRAM} を起動する"
LangString RunNow ${LANG_ENGLISH} "Start ${FIRST_PROGRAM}"
LangString PosesStay ${LANG_JAPANESE} "$(^NameDA) を削除します。保存したポーズ（${POSE_FILES_JA}）は残ります。"
LangString PosesStay ${LANG_ENGLISH} "$(^NameDA) will be removed. The poses you saved (${POSE_FILES}) stay."
LangString StillRunning ${LANG_JAPANESE} "$R9 が起動中です。終了してから「再試行」を押してください。"
LangString StillRunning ${LANG_ENGLISH} "$R9 is running. End it, then choose Retry."

; --- what each program brings (FOR_EACH_PROGRAM, generated, names them) ---

!macro InstallProgram NAME
  File "${STAGE}\${NAME}.exe"
  ; The shipped pose only where there is none: a saved one stays through every new install.
  SetOverwrite off
  File "${STAGE}\${NAME}.ini"
  SetOverwrite on
  CreateDirectory "$SMPROGRAMS"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${NAME}.exe" "" "$INSTDIR\${NAME}.exe" 0
!macroend

!macro StartupSection NAME
  Section /o "$(StartAtSignIn): ${NAME}" startup_${NAME}
    CreateDirectory "$SMSTARTUP"
    CreateShortcut "$SMSTARTUP\${NAME}.lnk" "$INSTDIR\${NAME}.exe" "" "$INSTDIR\${NAME}.exe" 0
  SectionEnd
!macroend

; A Startup shortcut not chosen is removed; one chosen before is chosen again unless the
; command line says otherwise.
!macro ChooseStartup NAME
  ${If} ${FileExists} "$SMSTARTUP\${NAME}.lnk"
    !insertmacro SelectSection ${startup_${NAME}}
  ${EndIf}
  ${If} $R0 == "given"
    !insertmacro UnselectSection ${startup_${NAME}}
    ${StrStr} $R2 ",$R1," ",${NAME},"
    ${If} $R2 != ""
      !insertmacro SelectSection ${startup_${NAME}}
    ${EndIf}
  ${EndIf}
!macroend

!macro RemoveUnchosenStartup NAME
  ${IfNot} ${SectionIsSelected} ${startup_${NAME}}
    Delete "$SMSTARTUP\${NAME}.lnk"
  ${EndIf}
!macroend

; A running program cannot be replaced or removed: before anything is changed, each program
; file is opened for writing, which the system refuses while the program runs, and the user
; is asked to end it (a silent run stops there, having changed nothing).
!macro StopUnlessEndedFunction PREFIX
  Function ${PREFIX}StopUnlessEnded  ; $R9: the program's name
    ${If} ${FileExists} "$INSTDIR\$R9.exe"
      retry:
      ClearErrors
      FileOpen $R8 "$INSTDIR\$R9.exe" a
      ${If} ${Errors}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
        Abort
      ${EndIf}
      FileClose $R8
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro StopUnlessEndedFunction ""
!insertmacro StopUnlessEndedFunction "un."

!macro StopUnlessEnded NAME
  StrCpy $R9 "${NAME}"
  Call StopUnlessEnded
!macroend

!macro UnStopUnlessEnded NAME
  StrCpy $R9 "${NAME}"
  Call un.StopUnlessEnded
!macroend

!macro RemoveProgram NAME
  Delete "$INSTDIR\${NAME}.exe"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$SMSTARTUP\${NAME}.lnk"
!macroend

; --- the installer ---

Section "$(ProgramsSection)" programs
  SectionIn RO
  SetShellVarContext current
  !insertmacro FOR_EACH_PROGRAM StopUnlessEnded
  SetOutPath "$INSTDIR"
  !insertmacro FOR_EACH_PROGRAM InstallProgram
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The entry under the user's installed apps.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${FIRST_PROGRAM}.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

!insertmacro FOR_EACH_PROGRAM StartupSection

Section "-finish"
  SetShellVarContext current
  !insertmacro FOR_EACH_PROGRAM RemoveUnchosenStartup
  ; The size the apps list shows, in KiB, of all that is installed by now.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function .onInit
  SetShellVarContext current
  ClearErrors
  ${GetParameters} $R1
  ${GetOptions} $R1 "/STARTUP=" $R1
  StrCpy $R0 "given"
  ${If} ${Errors}
    StrCpy $R0 ""
  ${EndIf}
  !insertmacro FOR_EACH_PROGRAM ChooseStartup
FunctionEnd

; --- the uninstaller ---

Section "Uninstall"
  SetShellVarContext current
  !insertmacro FOR_EACH_PROGRAM UnStopUnlessEnded
  !insertmacro FOR_EACH_PROGRAM RemoveProgram
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Gone only where no pose is left in it.
  RMDir "$INSTDIR"
SectionEnd
