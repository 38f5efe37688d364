#!/usr/bin/env bash
# Without an audio device the game plays on silently: a game starts, and closing the window while
# the level-start sequence plays (over the level's picture) ends the program with status 0; then
# a second run reaches play.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"
export SDL_AUDIODRIVER=no-such-driver

run_session <<'SESSION'
skip_opening
# The jingle, then the level's picture in 320 x 400 while the sequence plays.
press_and_await s '^mode 320x400' || exit 1
alive || { echo "the program ended during the level start"; exit 1; }
kill -TERM "$pid"
wait_exit "the close request"
[ "$(cat "$out/status")" = 0 ] || { echo "closing during the level start: status $(cat "$out/status")"; exit 1; }
start_quiventa "$@"
skip_opening
press_and_await s '^poll ' || exit 1
kill -TERM "$pid"
wait_exit "the close request"
SESSION
expect_status 0
[ ! -s "$work/audio.raw" ] || { echo "audio was written without an audio device"; exit 1; }
echo "2 passed, 0 failed"
