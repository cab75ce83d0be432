#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb on a free display), so that tests which hold
# system-wide keys never meet another test's grabs. The server ends with the command.
set -u
for attempt in $(seq 1 20); do
  number=$((200 + (RANDOM % 600)))
  [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$number" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$server" 2>/dev/null && [ -e "/tmp/.X11-unix/X$number" ]; then
    export DISPLAY=":$number"
    "$@"
    status=$?
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    exit $status
  fi
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
done
echo "no free display for Xvfb" >&2
exit 1
