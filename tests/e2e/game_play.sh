#!/usr/bin/env bash
# A whole visit as a player makes it, in a real window under Xvfb: S starts a game, a few play
# keys, Esc and Y end it, the keys the end-of-game screens wait for, back at the menu Q ends the
# program with status 0.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"

run_session <<'SESSION'

# S waits in the keyboard buffer through the opening (about 18 s) and starts a game once the
# menu reads it; the jingle, the level intro and the get-ready box take about 3 s more.
press s
started=$SECONDS
for _ in $(seq 120); do
  sleep 0.5
  [ "$(colours menu)" -gt 1 ] && break
done
while [ $((SECONDS - started)) -lt 24 ]; do sleep 0.5; done
play=$(colours play)
for key in x x Left Right 5 Up r space z Down 4 6 t; do
  press "$key"
  sleep 0.3
done
press Escape
sleep 1
quitbox=$(colours quitbox)
alive || { echo "the program ended before the quit was confirmed"; exit 1; }
press y
# The game-over flashing lasts about 2 s; then a key, a name line and a key for the table.
sleep 4
press Return
sleep 1
press E 2 E Return
sleep 1
press space
sleep 2
alive || { echo "the program ended before Q"; exit 1; }
press q
wait_exit Q
echo "colours in play: $play, with the quit box: $quitbox"
[ "$play" -gt 1 ] || { echo "the play screen stayed black"; exit 1; }
[ "$quitbox" -gt 1 ] || { echo "the quit box screen was black"; exit 1; }
SESSION
expect_status 0
if [ -n "${QUIVENTA_SHOT_DIR:-}" ]; then
  cp "$work/play.png" "$QUIVENTA_SHOT_DIR/game_play.png"
  cp "$work/quitbox.png" "$QUIVENTA_SHOT_DIR/game_quitbox.png"
fi
echo "1 passed, 0 failed"
