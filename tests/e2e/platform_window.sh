#!/usr/bin/env bash
# The real binary in a real window under Xvfb: it opens a window titled QUIVENTA that shows a
# picture, and Q (typed at once, acted on when the menu reads it) ends it with status 0.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"

run_session <<'SESSION'
# Wait until something other than black is on the screen.
for _ in $(seq 60); do
  shown=$(colours shot)
  [ "$shown" -gt 1 ] && break
  sleep 0.5
done
echo "colours on screen: $shown"
press q
wait_exit Q
[ "$shown" -gt 1 ] || { echo "the window stayed black"; exit 1; }
SESSION
expect_status 0
[ -n "${QUIVENTA_SHOT_DIR:-}" ] && cp "$work/shot.png" "$QUIVENTA_SHOT_DIR/platform_window.png"
echo "1 passed, 0 failed"
