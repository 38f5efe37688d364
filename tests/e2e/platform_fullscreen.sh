#!/usr/bin/env bash
# Alt+Enter switches to full screen and back, with a window manager and without one: in full
# screen the picture fills the whole 1024 x 768 screen, back in the window it does not, and the
# key never reaches the game (the high-score table, waiting for any key, stays up throughout).
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"

session() {
  run_session <<'SESSION'
# size NAME: a screenshot, and the size of what is not black in it.
size() { import -window root "$out/$1.png" && convert "$out/$1.png" -trim -format '%w %h' info:; }
# The opening takes about 18 s; then the menu, and V shows the table.
sleep 20
press v; sleep 1
read -r width height < <(size windowed)
press alt+Return; sleep 2
read -r fullWidth fullHeight < <(size full)
press alt+KP_Enter; sleep 2
read -r backWidth backHeight < <(size back)
echo "windowed ${width}x$height, full screen ${fullWidth}x$fullHeight, back ${backWidth}x$backHeight"
# (The picture may have a few black rows at its edge, which the measure trims off.)
[ "$fullWidth" -ge 1016 ] && [ "$fullHeight" -ge 740 ] || { echo "full screen is not whole"; exit 1; }
[ "$backWidth" -lt 1024 ] || { echo "the window did not come back"; exit 1; }
# The table still waits for its key: Alt+Enter never reached the buffer, so the window shows
# what it showed before.
changed=$(compare -metric AE "$out/windowed.png" "$out/back.png" /dev/null 2>&1 | cut -d' ' -f1)
echo "pixels changed after the round trip: $changed"
[ "${changed%.*}" -lt 20000 ] || { echo "the table did not stay up"; exit 1; }
press space; sleep 1
press q
wait_exit Q
SESSION
  expect_status 0
}

session
echo "without a window manager: passed"
if command -v twm >/dev/null; then
  E2E_WM=twm session
  echo "with twm: passed"
fi
echo "1 passed, 0 failed"
