#!/usr/bin/env bash
# SIGTERM and SIGINT (which SDL turns into the same quit event as the window's close button) end
# the program with status 0 on the splash, the title, during play and in the quit box.
# Prints the time from the signal to the end of the process for each.
set -u
source "$(dirname "$0")/lib/window_session.sh"
E2E_OPENING=whole e2e_setup "$@"

run_session <<'SESSION'
# close SCREEN SIGNAL: signals the running program and records its status and time to exit; a
# program still running after 10 s is killed and its status is that of the kill.
close() {
  local start end status watchdog
  start=$(date +%s%N)
  kill -s "$2" "$pid"
  (sleep 10; kill -9 "$pid") >/dev/null 2>&1 &
  watchdog=$!
  disown "$watchdog"
  wait "$pid"
  status=$?
  end=$(date +%s%N)
  kill "$watchdog" 2>/dev/null
  echo "$1 $2 status $status exit_ms $(((end - start) / 1000000))" | tee -a "$out/closes"
}
# menu: the opening skipped by keys, for the program started after the first two.
menu() { skip_opening; }
await_state '^mode 640x480' || exit 1; close splash TERM
# Without job control a program started in the background ignores SIGINT (and SDL then leaves it
# alone); a player's Ctrl-C reaches a program in the foreground, so start the rest as jobs.
set -m
start_quiventa "$@"; await_state '^mode 320x400' || exit 1; close title INT
echo "opening = skippable" >"$XDG_CONFIG_HOME/quiventa/settings.conf"
start_quiventa "$@"; menu; press_and_await s '^poll ' || exit 1; close play INT
start_quiventa "$@"; menu; press_and_await s '^poll ' || exit 1
press_and_await Escape '^wait ' || exit 1; close "quit box" TERM
SESSION
[ "$(wc -l <"$work/closes")" -eq 4 ] || { echo "not every screen was closed"; exit 1; }
if grep -v ' status 0 ' "$work/closes"; then echo "a close did not end with status 0"; exit 1; fi
echo "4 passed, 0 failed"
