#!/usr/bin/env bash
# The real program on a real X server: while it runs, Ctrl+F12 typed into another focused client
# does not reach that client; after the program has ended it does; Esc reaches it throughout.
# Usage: hotkeys-x11-session.sh PROGRAM   (on the display that DISPLAY names)
set -u
program=$1
work=$(mktemp -d)
probe=key-probe-$$
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- probe saw:" >&2
  grep -E "^(KeyPress|KeyRelease)|keysym" "$work/probe.log" >&2
  exit 1
}

# The other client: xev prints every key event that reaches its window.
xev -name "$probe" >"$work/probe.log" 2>&1 &
pids+=($!)
probe_window=$(timeout 20 xdotool search --sync --name "^$probe\$" | head -1)
[ -n "$probe_window" ] || fail "the probe window did not appear"

f12_presses=0
escape_presses=0
# Types Ctrl+F12, then Esc, into the probe window (through the server's input, as a user would),
# and waits until the Esc has arrived: events arrive in order, so by then the F12 has too if it
# was going to. Sets f12_presses and escape_presses to what arrived.
type_keys() {
  local before
  before=$(wc -l <"$work/probe.log")
  xdotool windowfocus --sync "$probe_window" || fail "cannot focus the probe window"
  xdotool key ctrl+F12
  xdotool key Escape
  for _ in $(seq 1 100); do
    tail -n +"$((before + 1))" "$work/probe.log" | grep -q "keysym 0xff1b, Escape" && break
    sleep 0.05
  done
  sleep 0.2
  local fresh
  fresh=$(tail -n +"$((before + 1))" "$work/probe.log")
  f12_presses=$(grep -A2 "^KeyPress" <<<"$fresh" | grep -c "keysym 0xffc9, F12")
  escape_presses=$(grep -A2 "^KeyPress" <<<"$fresh" | grep -c "keysym 0xff1b, Escape")
}

type_keys
[ "$f12_presses" -eq 1 ] || fail "before the program: Ctrl+F12 did not reach the probe"
[ "$escape_presses" -eq 1 ] || fail "before the program: Esc did not reach the probe"

QT_QPA_PLATFORM=xcb QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox" "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
# The window appears after the monitor has taken Ctrl+F12 (it does so while the window is built).
timeout 60 xdotool search --sync --classname "^zelvo$" >/dev/null || fail "the program's window did not appear"

type_keys
[ "$f12_presses" -eq 0 ] || fail "while the program runs: Ctrl+F12 reached the probe"
[ "$escape_presses" -eq 1 ] || fail "while the program runs: Esc did not reach the probe"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended early"

kill "$program_pid"
wait "$program_pid" 2>/dev/null

type_keys
[ "$f12_presses" -eq 1 ] || fail "after the program: Ctrl+F12 did not reach the probe"
[ "$escape_presses" -eq 1 ] || fail "after the program: Esc did not reach the probe"
echo "PASS"
