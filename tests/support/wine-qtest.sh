#!/bin/sh
# Runs a Windows Qt Test program under Wine and prints its report. Qt Test on Windows sends its
# report to the debugger when the program has no console, as under Wine with its output in a pipe,
# so the report goes to a file first.
#   wine-qtest.sh PROGRAM.exe [ARGS...]
program=$1
shift
log=$(mktemp "${TMPDIR:-/tmp}/qtest.XXXXXX")
wine "$program" "$@" -o "$log,txt"
status=$?
cat "$log"
rm -f "$log"
exit $status
