; A running tonvale.exe holds its own file and its DLLs: neither an install
; over it nor an uninstall can replace or remove them, and going on would
; leave a half-done folder behind (or, uninstalling, a program that can no
; longer be uninstalled). Windows refuses to open a running program for
; writing, which is how it shows. Interactively the user is asked to close
; it and retry; a silent run, or Cancel, ends with exit status 2 before
; anything has changed. On the stack: the folder to look in.
!macro TONVALE_MUST_NOT_RUN un
  Function ${un}TonvaleMustNotRun
    Exch $0
    Push $1
    check:
      IfFileExists "$0\tonvale.exe" 0 free
      ClearErrors
      FileOpen $1 "$0\tonvale.exe" a
      IfErrors running
      FileClose $1
      Goto free
    running:
      DetailPrint "Tonvale is running from $0"
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Tonvale is running.$\n$\nClose Tonvale, then choose Retry." /SD IDCANCEL IDRETRY check
      SetErrorLevel 2
      Quit
    free:
    Pop $1
    Pop $0
  FunctionEnd
!macroend
!insertmacro TONVALE_MUST_NOT_RUN ""
!insertmacro TONVALE_MUST_NOT_RUN "un."

; An installed Tonvale is uninstalled first, by its own uninstaller run in
; place and silently, whose status is checked: a failed uninstall stops the
; install (status 2) instead of installing over what is left. No, to the
; question, installs over the old version; Cancel ends with status 1.
Function TonvaleRemoveOld
  Push $0
  Push $1
  Push $2
  ReadRegStr $0 SHCTX "${TONVALE_UNINSTALL_KEY}" "UninstallString"
  ReadRegStr $1 SHCTX "${TONVALE_FOLDER_KEY}" ""
  StrCmp $0 "" done
  StrCmp $1 "" done
  MessageBox MB_YESNOCANCEL|MB_ICONEXCLAMATION \
    "Tonvale is already installed.$\n$\nDo you want to uninstall the old version before installing the new one?" \
    /SD IDYES IDYES uninstall IDNO done
  SetErrorLevel 1
  Quit
  uninstall:
    Push $1
    Call TonvaleMustNotRun
    ExecWait '$0 /S _?=$1' $2
    StrCmp $2 0 0 failed
    ; Run in place, the old uninstaller could not remove itself.
    Delete "$1\Uninstall.exe"
    RMDir "$1"
    Goto done
  failed:
    MessageBox MB_OK|MB_ICONSTOP "The installed Tonvale could not be uninstalled (status $2)." /SD IDOK
    SetErrorLevel 2
    Quit
  done:
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
