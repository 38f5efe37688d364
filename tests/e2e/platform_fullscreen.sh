#!/usr/bin/env bash
# Alt+Enter switches to full screen and back without a window manager, under one that offers the
# desktop's full screen (openbox) and under one that does not and keeps its title bar (twm): in
# full screen the window's pixels cover the whole 1024 x 768 screen and show the picture whole;
# back in the window it has its place and size again, round trip after round trip; and the key
# never reaches the game (the high-score table, waiting for any key, stays up throughout).
# A missing window manager fails the full test run and is only reported otherwise.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"

session() {
  run_session <<'SESSION'
# place: where the window's own pixels are and their size, as "X Y W H".
place() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
# await_place "X Y W H" WHAT: up to 10 s for the window to get there; else says which part is off.
await_place() {
  local now
  for _ in $(seq 100); do
    now=$(place)
    [ "$now" = "$1" ] && return 0
    sleep 0.1
  done
  read -r x y w h <<<"$now"
  read -r wantX wantY wantW wantH <<<"$1"
  [ "$x $y" = "$wantX $wantY" ] || echo "$2: the window is at ($x, $y), not at ($wantX, $wantY)"
  [ "$w $h" = "$wantW $wantH" ] || echo "$2: the window is ${w}x$h, not ${wantW}x$wantH"
  return 1
}
# picture NAME: a screenshot, and the size of what is not black in it.
picture() { import -window root "$out/$1.png" && convert "$out/$1.png" -trim -format '%w %h' info:; }

skip_opening
press_and_await v '^wait ' || exit 1
windowed=$(place)
picture windowed >/dev/null
echo "windowed at $windowed"
failed=0
for round in 1 2; do
  press alt+Return
  await_place "0 0 1024 768" "full screen, round $round" || failed=1
  # The window is drawn again at its new size at the next retrace; give it up to 5 s.
  for _ in $(seq 50); do
    read -r width height < <(picture "full$round")
    # (The picture may have a few black rows at its edge, which the measure trims off.)
    [ "$width" -ge 1016 ] && [ "$height" -ge 740 ] && break
    sleep 0.1
  done
  if [ "$width" -lt 1016 ] || [ "$height" -lt 740 ]; then
    echo "full screen, round $round: the picture shown is ${width}x$height, not the whole screen"
    failed=1
  fi
  press alt+KP_Enter
  await_place "$windowed" "back in the window, round $round" || failed=1
done
# The table still waits for its key: Alt+Enter never reached the buffer, so no new wait began and
# the window shows what it showed before.
if grep -q '^wait 3' "$out/state"; then echo "Alt+Enter reached the game"; failed=1; fi
for _ in $(seq 50); do
  picture back >/dev/null
  changed=$(compare -metric AE "$out/windowed.png" "$out/back.png" /dev/null 2>&1 | cut -d' ' -f1)
  [ "${changed%.*}" -lt 20000 ] && break
  sleep 0.1
done
if [ "${changed%.*}" -ge 20000 ]; then
  echo "after the round trips $changed pixels of the screen differ from before"; failed=1
fi
press_and_await space '^wait ' || exit 1
press q
wait_exit Q
exit "$failed"
SESSION
  expect_status 0
}

passed=0
failed=0
for manager in ${E2E_MANAGERS:-none openbox twm}; do
  if [ "$manager" != none ] && ! command -v "$manager" >/dev/null; then
    echo "$manager is not installed"
    if [ "${QUIVENTA_TEST_MODE:-}" = full ]; then failed=$((failed + 1)); fi
    continue
  fi
  if (export E2E_WM=${manager#none}; session); then
    echo "with ${manager/none/no window manager}: passed"
    passed=$((passed + 1))
  else
    echo "with ${manager/none/no window manager}: FAILED"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
