#!/usr/bin/env bash
# The two ways of drawing in the window show the same picture. In the window's own pixels only
# what changed is sent, so after some play and the quit box the window must look exactly as it
# does when it is drawn whole again (unmapped and mapped back), on a 24-bit screen and on a
# 16-bit one; the menu drawn that way must look as the renderer draws it; and a window asked
# larger than the display fits it.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"

# piecemeal_matches_whole: after some play and the quit box, the window must look exactly as it
# does when drawn whole again. With a 16-bit screen the pixels are converted on their way.
piecemeal_matches_whole() {
  run_session <<'SESSION'
grab() { import -window "$window" "$out/$1.png"; }
# grab_when NAME CONDITION: grabs until CONDITION holds (up to 5 s): the window is drawn again at
# the first retrace after the window system asks.
grab_when() {
  for _ in $(seq 50); do
    grab "$1"
    eval "$2" && return 0
    sleep 0.1
  done
  return 0
}
skip_opening
grab menu_window
# S starts a game; a few keys move pieces about, then Esc brings up the quit box, which waits.
press_and_await s '^poll ' || exit 1
press x Left Left z Right 5 Up x
press_and_await Escape '^wait ' || exit 1
grab quitbox
xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
grab_when quitbox_whole '[ "$(compare -metric AE "$out/quitbox.png" "$out/quitbox_whole.png" /dev/null 2>&1)" = 0 ]'
# A wide window: the 4:3 picture (666 x 500) in the middle, bars of colour 0 either side,
# drawn whole into the window's new pixels.
xdotool windowmove --sync "$window" 0 0
xdotool windowsize --sync "$window" 1000 500
grab_when wide '[ "$(convert "$out/wide.png" -crop 150x500+0+0 -format %k info:)" = 1 ]'
kill -TERM "$pid"
wait_exit TERM
SESSION
  expect_status 0
  changed=$(compare -metric AE "$work/quitbox.png" "$work/quitbox_whole.png" /dev/null 2>&1)
  echo "${E2E_DEPTH:-24}-bit screen: pixels that differ from the whole picture drawn again: $changed"
  [ "$changed" = 0 ] || { echo "what was sent piecemeal is not the whole picture"; exit 1; }
  local width height picture bar left right middle
  read -r width height < <(identify -format '%w %h' "$work/wide.png")
  picture=$((height * 4 / 3))
  bar=$(((width - picture) / 2))
  left=$(convert "$work/wide.png" -crop "${bar}x$height+0+0" -format '%k %[pixel:p{0,0}]' info:)
  right=$(convert "$work/wide.png" -crop "${bar}x$height+$((width - bar))+0" \
    -format '%k %[pixel:p{0,0}]' info:)
  middle=$(convert "$work/wide.png" -crop "${picture}x$height+$bar+0" -format '%k' info:)
  echo "wide window ${width}x$height: bars of $left and $right, a picture of $middle colours"
  [ "$height" = 500 ] && [ "$bar" -gt 100 ] && [ "${left%% *}" = 1 ] && [ "$left" = "$right" ] &&
    [ "$middle" -gt 100 ] ||
    { echo "the wide window does not show the picture between bars of one colour"; exit 1; }
}

E2E_DEPTH=16 piecemeal_matches_whole
piecemeal_matches_whole

settings "drawing = renderer"
run_session <<'SESSION'
skip_opening
import -window "$window" "$out/menu_renderer.png"
press q
wait_exit Q
SESSION
expect_status 0
changed=$(compare -metric AE "$work/menu_window.png" "$work/menu_renderer.png" /dev/null 2>&1)
echo "pixels of the menu that differ between the two ways of drawing: $changed"
[ "$changed" = 0 ] || { echo "the renderer shows another picture"; exit 1; }
# A window asked larger than the display fits its usable area and lies on the screen, title bar
# and all.
settings "window_width = 4000" "window_height = 3000"
run_session <<'SESSION'
skip_opening
read -r x y width height < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF }
  /Absolute upper-left Y/ { y = $NF } /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
  END { print x, y, w, h }')
echo "a 4000 x 3000 window asked for: ${width}x$height at ($x, $y) on a 1024 x 768 screen"
press q
wait_exit Q
[ "$width" -le 1024 ] && [ "$height" -le 768 ] || { echo "the window is larger than the display"; exit 1; }
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] || { echo "the window lies off the screen"; exit 1; }
SESSION
expect_status 0
if [ -n "${QUIVENTA_SHOT_DIR:-}" ]; then
  cp "$work/quitbox.png" "$QUIVENTA_SHOT_DIR/drawing_quitbox.png"
  cp "$work/menu_renderer.png" "$QUIVENTA_SHOT_DIR/drawing_menu_renderer.png"
fi
echo "2 passed, 0 failed"
