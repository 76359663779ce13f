@echo off
rem Drop track files or folders on this file: tracksbin.exe, kept in the
rem same folder, puts them all into one Tracks.bin beside the first one,
rem leaving out the files it cannot read, shows what it stored, and waits
rem for a key.
setlocal DisableDelayedExpansion
if "%~1"=="" (
  echo Drop track files or folders on this file to make Tracks.bin.
  pause
  exit /b 1
)
rem Explorer quotes only names with blanks, and cmd.exe cuts a name without
rem quotes at "&": tracksbin.exe takes the names whole from the command
rem line of cmd.exe, when that names this file.
setlocal EnableDelayedExpansion
set "TRACKSBIN_DROPPED=!cmdcmdline!"
if not defined TRACKSBIN_DROPPED goto typed
set "rest=!TRACKSBIN_DROPPED:*%~nx0=!"
if "!rest!"=="!TRACKSBIN_DROPPED!" goto typed
setlocal DisableDelayedExpansion
"%~dp0tracksbin.exe" make --skip-unreadable --dropped-on "%~nx0"
set status=%errorlevel%
echo.
pause
rem Ends cmd.exe too, so that nothing after a cut "&" runs.
exit %status%

:typed
setlocal DisableDelayedExpansion
"%~dp0tracksbin.exe" make --skip-unreadable -o "%~dp1Tracks.bin" -- %*
set status=%errorlevel%
echo.
pause
exit /b %status%
