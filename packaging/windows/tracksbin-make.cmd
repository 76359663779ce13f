@echo off
rem Drop track files (.plt, .mps, .gpx, .kml) on this file: tracksbin.exe,
rem kept in the same folder, puts them all into one Tracks.bin beside the
rem first file, shows what it stored, and waits for a key.
setlocal
if "%~1"=="" (
  echo Drop .plt, .mps, .gpx or .kml files on this file to make Tracks.bin.
  pause
  exit /b 1
)
"%~dp0tracksbin.exe" make -o "%~dp1Tracks.bin" -- %*
set status=%errorlevel%
echo.
pause
exit /b %status%
