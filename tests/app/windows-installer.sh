#!/usr/bin/env bash
# The installer under Wine as a user would meet it. A silent install for the current user puts the
# program into the user's programs folder with a Start-menu shortcut and an uninstall entry (icon,
# version, publisher, size, the uninstaller's commands); the installed programs carry their version
# information in Chinese and English; the shortcut's target starts the window, which has an icon
# and closes; the entry's quiet uninstall command removes everything that was installed. Then the
# same for every user (an administrator's install: Program Files, the common Start menu, HKLM),
# without starting the window. Whatever else is in the prefix is compared before and after.
#   windows-installer.sh SETUP.exe PROBE.exe     (on the X server that DISPLAY names)
set -u
setup=$1
probe=$2
title="Zelvo电脑文件管理辅助V1.0"
product="Zelvo电脑文件管理辅助"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvo'
work=$(mktemp -d)
app_pid=""
quiet_exe=""
quiet_args=()
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  # A failed run leaves the prefix as it found it: the program goes again when it was installed.
  if [ -n "$quiet_exe" ] && [ -f "$(winepath -u "$quiet_exe" 2>/dev/null)" ]; then
    wine "$quiet_exe" "${quiet_args[@]}" >/dev/null 2>&1
    sleep 5
  fi
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/wine-window.sh"
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH
# Wine would copy each shortcut made into the host's own menus (winemenubuilder): not here.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"

# A folder of Windows's own, as Wine names it and as a Linux path.
win_folder() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix() { winepath -u "$1" 2>/dev/null; }

# Everything under the user's profile and the shared folders, except the temporary folders (the
# uninstaller runs from a copy there, which Windows deletes at the next start).
snapshot() {
  local drive
  drive=$(unix 'C:\')
  (cd "$drive" && find "users" "ProgramData" "Program Files" -path '*/Temp' -prune -o -print 2>/dev/null | LC_ALL=C sort)
}

# The value NAME of the uninstall entry under ROOT, as win_probe prints it.
entry() { grep -m1 "^$2=" "$work/entry-$1" | cut -d= -f2-; }

# Installs with ARGS, checks what the install made, and sets the folders and the quiet uninstall
# command it found. MODE is CurrentUser or AllUsers; ROOT the hive of its entry.
install_and_check() {
  local mode=$1 root=$2 programs=$3 menu=$4
  shift 4
  folder_win="$programs\\Zelvo"
  folder=$(unix "$folder_win")
  quiet_exe="$folder_win\\uninstall.exe"
  quiet_args=(/S "/$mode")
  wine "$setup" /S "$@" || fail "the silent install ($mode) failed"
  wine "$probe" key "$root" "$key" >"$work/entry-$root" || fail "no uninstall entry under $root\\$key ($mode)"
  sed -i 's/\r$//' "$work/entry-$root"

  for file in zelvo.exe zelvo-cli.exe uninstall.exe README.txt Qt6Widgets.dll platforms/qwindows.dll \
              translations/qtbase_zh_CN.qm licenses/Qt-LGPL-3.0-only.txt; do
    [ -f "$folder/$file" ] || fail "$file is not in $folder_win ($mode)"
  done
  shortcut_win="$menu\\$product.lnk"
  [ -f "$(unix "$shortcut_win")" ] || fail "no Start-menu shortcut $shortcut_win ($mode)"
  [ -z "$(find "$(unix "$(win_folder USERPROFILE)")/Desktop" -name "$product.lnk" 2>/dev/null)" ] ||
    fail "a desktop shortcut was made without being asked for ($mode)"

  [ "$(entry "$root" DisplayName)" = "$product" ] || fail "DisplayName: $(entry "$root" DisplayName)"
  [ "$(entry "$root" DisplayIcon)" = "$folder_win\\zelvo.exe,0" ] || fail "DisplayIcon: $(entry "$root" DisplayIcon)"
  [ "$(entry "$root" DisplayVersion)" = "1.0" ] || fail "DisplayVersion: $(entry "$root" DisplayVersion)"
  [ "$(entry "$root" Publisher)" = "Zelvo" ] || fail "Publisher: $(entry "$root" Publisher)"
  [ "$(entry "$root" UninstallString)" = "\"$folder_win\\uninstall.exe\" /$mode" ] ||
    fail "UninstallString: $(entry "$root" UninstallString)"
  [ "$(entry "$root" QuietUninstallString)" = "\"$folder_win\\uninstall.exe\" /S /$mode" ] ||
    fail "QuietUninstallString: $(entry "$root" QuietUninstallString)"
  # The size in KiB, within a tenth of what the folder holds.
  local size kib
  size=$(entry "$root" EstimatedSize)
  kib=$(du -sk --apparent-size "$folder" | cut -f1)
  [ -n "$size" ] && [ "$size" -gt $((kib * 9 / 10)) ] && [ "$size" -lt $((kib * 11 / 10)) ] ||
    fail "EstimatedSize $size KiB for a folder of $kib KiB"

  echo "installed for $mode into $folder_win, shortcut and entry under $root"
}

# Runs the entry's quiet uninstall command and waits for the folder to go (the uninstaller goes on
# from a copy of itself in the temporary folder and returns at once).
uninstall_and_check() {
  local root=$1
  wine "$quiet_exe" "${quiet_args[@]}" || fail "the quiet uninstall failed"
  for _ in $(seq 60); do
    [ -e "$folder" ] || break
    sleep 0.5
  done
  [ -e "$folder" ] && fail "left after uninstalling: $(cd "$folder" && find . | head -20)"
  [ -e "$(unix "$shortcut_win")" ] && fail "the Start-menu shortcut is left after uninstalling"
  wine "$probe" key "$root" "$key" >/dev/null && fail "the uninstall entry is left under $root"
  quiet_exe=""
  echo "uninstalled: folder, shortcut and entry gone"
}

wine "$probe" key HKCU "$key" >/dev/null && fail "an uninstall entry for Zelvo exists before the test (HKCU)"
wine "$probe" key HKLM "$key" >/dev/null && fail "an uninstall entry for Zelvo exists before the test (HKLM)"
snapshot >"$work/before"

# --- For the current user.
install_and_check CurrentUser HKCU "$(win_folder LOCALAPPDATA)\\Programs" \
  "$(win_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"

# The read-me as Notepad reads it: a byte-order mark, CRLF line ends, Chinese first.
readme="$folder/README.txt"
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' \n')" = efbbbf ] || fail "README.txt has no UTF-8 byte-order mark"
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || fail "README.txt has lines without CRLF"
head -1 "$readme" | grep -q "^"$'\xef\xbb\xbf'"Zelvo电脑文件管理辅助" || fail "README.txt does not start in Chinese"
for text in "回收站" "Shift+Delete" "Ctrl+F12" "系统要求" "LGPL" "Recycle Bin" "System requirements"; do
  grep -q "$text" "$readme" || fail "README.txt does not mention $text"
done

# The version information of both programs, in both languages.
for program in zelvo zelvo-cli; do
  wine "$probe" version "$folder_win\\$program.exe" | tr -d '\r' >"$work/version-$program" ||
    fail "$program.exe has no version information"
  for line in "fixed 1.0.0.0" "080404b0 ProductName=$product" "040904b0 ProductName=Zelvo File Helper" \
              "080404b0 CompanyName=Zelvo" "040904b0 FileVersion=1.0" "080404b0 LegalCopyright=版权所有 © 2026 Zelvo" \
              "040904b0 OriginalFilename=$program.exe"; do
    grep -qxF "$line" "$work/version-$program" || fail "$program.exe: no '$line' in: $(cat "$work/version-$program")"
  done
done
echo "version information of zelvo.exe and zelvo-cli.exe read"

# The shortcut's target starts the window, as a click in the Start menu would.
target=$(wine "$probe" shortcut "$shortcut_win" | tr -d '\r') || fail "cannot read the shortcut $shortcut_win"
[ "$target" = "$folder_win\\zelvo.exe" ] || fail "the shortcut points to '$target'"
window_start "$folder" "$target" "$work/zelvo.log"
# The icon that Wine hands the desktop for the window's task-bar entry (_NET_WM_ICON: width,
# height, then ARGB pixels) is the program's: the blue of the computer picture's screen.
icon=$(xprop -id "$(xdotool search --name "$title" | head -1)" -notype 32c _NET_WM_ICON 2>/dev/null | cut -d= -f2 | tr -d ' ')
case ",$icon," in
  *,$((0xFF2F6FD6)),*) ;;
  *) fail "the window's task-bar icon is not the program's: ${icon:0:80}" ;;
esac
echo "window \"$title\" started from the shortcut, with its icon"
# While the program runs, its uninstaller (run in place, to see its exit code) refuses and removes
# nothing.
wine "$folder/uninstall.exe" /S /CurrentUser "_?=$folder_win"
refused=$?
[ "$refused" = 2 ] || fail "the uninstaller did not refuse while zelvo.exe runs (exit code $refused)"
[ -f "$folder/zelvo.exe" ] && [ -f "$folder/uninstall.exe" ] || fail "the refusing uninstaller removed files"
echo "uninstaller refused while the program runs"
window_close

uninstall_and_check HKCU

# --- For every user (Wine's user is an administrator).
install_and_check AllUsers HKLM "$(win_folder ProgramW6432)" \
  "$(win_folder ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs" /AllUsers
uninstall_and_check HKLM

snapshot >"$work/after"
diff "$work/before" "$work/after" >"$work/diff" || fail "the prefix differs after uninstalling: $(head -20 "$work/diff")"
echo "PASS"
