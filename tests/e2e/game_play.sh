#!/usr/bin/env bash
# A whole visit as a player makes it, in a real window under Xvfb: the whole opening (splash,
# title, credits), the menu, V and the empty table, help from the menu, a game with a few play
# keys, Esc and Y, the game-over flashing and message, the name typed in the text mode, the table
# with it, and Q at the menu ending the program with status 0. A screenshot of every screen.
set -u
source "$(dirname "$0")/lib/window_session.sh"
E2E_OPENING=whole e2e_setup "$@"

run_session <<'SESSION'
# shot NAME: a screenshot that must not be all black; its colour count is kept.
shot() {
  local count
  count=$(colours "$1")
  echo "$1: $count colours"
  [ "$count" -gt 1 ] || { echo "the $1 screen was black"; exit 1; }
}
# shot_when_drawn NAME: a screenshot once the screen is no longer black (up to 10 s): a picture
# is drawn, or faded in, just after its mode is set.
shot_when_drawn() {
  for _ in $(seq 100); do
    [ "$(colours "$1")" -gt 1 ] && break
    sleep 0.1
  done
  shot "$1"
}
# shot_when_changed NAME FROM: a screenshot once the screen differs from FROM (up to 10 s).
shot_when_changed() {
  for _ in $(seq 100); do
    colours "$1" >/dev/null
    [ "$(signature "$1")" != "$(signature "$2")" ] && break
    sleep 0.1
  done
  shot "$1"
}
# signature NAME: the pixel signature of a screenshot taken before.
signature() { identify -format '%#' "$out/$1.png"; }
differ() {
  [ "$(signature "$1")" != "$(signature "$2")" ] || { echo "$1 and $2 look the same"; exit 1; }
}
step() { press_and_await "$1" "$2" || exit 1; }

# The whole opening: splash 2.7 s, title 4.1 s and its fade, credits 4.1 s and fade.
await_state '^mode 640x480' || exit 1; shot_when_drawn splash
await_state '^mode 320x400' || exit 1; shot_when_drawn title
await_state '^mode 320x200' || exit 1; shot_when_drawn credits
await_state '^wait ' || exit 1; shot menu
step v '^wait '; shot table_empty
step space '^wait '
step F1 '^wait '; shot help1
step Down '^wait '; shot help2
step Escape '^wait '
differ splash title; differ title credits; differ credits menu; differ menu table_empty
differ help1 help2

# The jingle, the level intro and the get-ready box, then play polls the keyboard.
step s '^poll '; shot_when_changed play menu
# A burst of play keys: the game takes one at each poll.
press x x Left Right 5 Up space z Down 4 6
step Escape '^wait '; shot quitbox
alive || { echo "the program ended before the quit was confirmed"; exit 1; }
press y
# The flashing lasts about 2 s; a key pressed during it does not end the sequence: the game
# over message still waits for a key of its own.
shot_when_changed gameover_flash quitbox
press Return
await_state '^wait ' || exit 1; shot gameover
differ gameover_flash gameover
step Return '^mode text'; await_state '^wait ' || exit 1; shot prompt
for key in E 2 e minus x; do step "$key" '^wait '; done
shot name
differ prompt name
step Return '^wait '; shot table
differ table_empty table
step space '^wait '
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
