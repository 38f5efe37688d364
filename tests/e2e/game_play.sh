#!/usr/bin/env bash
# A whole visit as a player makes it, in a real window under Xvfb: the opening (splash, title,
# credits), the menu, V and the empty table, help from the menu, a game with a few play keys, Esc
# and Y, the game-over flashing and message, the name typed in the text mode, the table with it,
# and Q at the menu ending the program with status 0. A screenshot of every screen.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"

run_session <<'SESSION'
started=$SECONDS
# until N: sleeps until N seconds after the start.
until_second() { while [ $((SECONDS - started)) -lt "$1" ]; do sleep 0.2; done; }
# shot NAME: a screenshot that must not be all black; its colour count is kept.
shot() {
  local count
  count=$(colours "$1")
  echo "$1: $count colours"
  [ "$count" -gt 1 ] || { echo "the $1 screen was black"; exit 1; }
}
# signature NAME: the pixel signature of a screenshot taken before.
signature() { identify -format '%#' "$out/$1.png"; }
differ() {
  [ "$(signature "$1")" != "$(signature "$2")" ] || { echo "$1 and $2 look the same"; exit 1; }
}

# The opening takes about 18 s: splash 2.7 s, title 4.1 s and its fade, credits 4.1 s and fade.
until_second 1; shot splash
until_second 5; shot title
until_second 12; shot credits
until_second 20; shot menu
press v; sleep 1; shot table_empty
press space; sleep 1
press F1; sleep 1; shot help1
press Down; sleep 1; shot help2
press Escape; sleep 1
differ splash title; differ title credits; differ credits menu; differ menu table_empty
differ help1 help2

# The jingle, the level intro and the get-ready box take about 3 s.
press s; sleep 4; shot play
for key in x x Left Right 5 Up space z Down 4 6; do
  press "$key"
  sleep 0.3
done
press Escape; sleep 1; shot quitbox
alive || { echo "the program ended before the quit was confirmed"; exit 1; }
press y
# The flashing lasts about 2 s; a key pressed during it does not end the sequence.
sleep 0.8; shot gameover_flash
press Return
sleep 2.5; shot gameover
differ gameover_flash gameover
press Return; sleep 1; shot prompt
press E 2 e minus x; sleep 0.5; shot name
differ prompt name
press Return; sleep 1; shot table
differ table_empty table
press space; sleep 1
alive || { echo "the program ended before Q"; exit 1; }
press q
wait_exit Q
SESSION
expect_status 0
if [ -n "${QUIVENTA_SHOT_DIR:-}" ]; then
  for name in splash title credits menu table_empty help1 help2 play quitbox \
    gameover_flash gameover prompt name table; do
    cp "$work/$name.png" "$QUIVENTA_SHOT_DIR/game_$name.png"
  done
fi
echo "1 passed, 0 failed"
