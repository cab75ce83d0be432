# The window of zelvo.exe under Wine, for the session tests that source this file. They set
# $probe (win_probe.exe), $title (the window's title), $work (their temporary folder) and an
# app_pid variable that their exit trap ends.
#   fail MESSAGE                      says why the test failed, with the program's output, and ends it
#   window_start FOLDER PROGRAM LOG   starts PROGRAM from FOLDER, its output into LOG, and waits
#                                     for its window (at most a minute)
#   window_close                      closes the window and waits for the program to end

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/zelvo.log" ] && cat "$work/zelvo.log" >&2
  exit 1
}

window_start() {
  (cd "$1" && exec wine "$2") >"$3" 2>&1 &
  app_pid=$!
  for _ in $(seq 120); do
    wine "$probe" find "$title" && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "zelvo.exe ended before its window appeared"
    sleep 0.5
  done
  fail "no window titled $title appeared"
}

window_close() {
  wine "$probe" close "$title" || fail "cannot close the window"
  for _ in $(seq 60); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.5
  done
  kill -0 "$app_pid" 2>/dev/null && fail "zelvo.exe did not end when its window was closed"
  app_pid=""
}
