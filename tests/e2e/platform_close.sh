#!/usr/bin/env bash
# Closing the window (SDL turns the close request and a termination signal into the same quit
# event) ends the program cleanly from whatever it waits in, with status 0, also after a resize.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"

run_session <<'SESSION'
xdotool windowsize "$window" 1000 500
sleep 3
kill -TERM "$pid"
wait_exit "the close request"
SESSION
expect_status 0
echo "1 passed, 0 failed"
