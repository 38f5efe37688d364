#!/usr/bin/env bash
# Without an audio device the game plays on silently: a game starts and reaches the play screen,
# and closing the window while the level-start sequence plays ends the program with status 0.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"
export SDL_AUDIODRIVER=no-such-driver

run_session <<'SESSION'
press s
for _ in $(seq 120); do
  sleep 0.5
  [ "$(colours menu)" -gt 1 ] && break
done
# The jingle (0.6 s) and the level picture; the sequence plays for 3 s from there.
sleep 2
alive || { echo "the program ended during the level start"; exit 1; }
kill -TERM "$pid"
wait_exit "the close request"
SESSION
expect_status 0
[ ! -e "$work/audio.raw" ] || { echo "audio was written without an audio device"; exit 1; }
echo "1 passed, 0 failed"
