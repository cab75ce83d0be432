#!/usr/bin/env bash
# The real zelvo.exe under Wine, started from FOLDER as a user would start it: its window appears
# with its title, it holds Ctrl+F12 against other programs while it runs, and gives it back when it
# is closed. With a ZIP instead of a folder, the archive is first unpacked into a fresh folder and
# the program started from there, with nothing else on Wine's path.
#   windows-session.sh FOLDER|ZIP PROBE.exe     (on the X server that DISPLAY names)
set -u
source=$1
probe=$2
title="Zelvo电脑文件管理辅助V1.0"
work=$(mktemp -d)
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/wine-window.sh"

if [ -f "$source" ]; then
  mkdir "$work/unpacked"
  unzip -q "$source" -d "$work/unpacked" || fail "cannot unpack $source"
  folder=$(dirname "$(find "$work/unpacked" -name zelvo.exe | head -1)")
  [ -f "$folder/zelvo.exe" ] || fail "no zelvo.exe in $source"
  for file in zelvo-cli.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
              translations/qtbase_zh_CN.qm libstdc++-6.dll; do
    [ -f "$folder/$file" ] || fail "$file is missing from $source"
  done
  unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH
else
  folder=$source
fi

wine "$probe" hotkey >/dev/null || fail "Ctrl+F12 is already held before the program starts"

window_start "$folder" ./zelvo.exe "$work/zelvo.log"
echo "window \"$title\" found"

wine "$probe" hotkey && fail "another program could take Ctrl+F12 while zelvo.exe runs"
echo "Ctrl+F12 held by zelvo.exe"

window_close
wine "$probe" hotkey >/dev/null || fail "Ctrl+F12 is still held after zelvo.exe ended"
echo "PASS"
