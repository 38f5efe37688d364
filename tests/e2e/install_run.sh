#!/usr/bin/env bash
# cmake --install puts the game, its artwork, a desktop entry and an icon in their places, and
# the installed game, started from a directory without the artwork, finds its data file, opens a
# window titled QUIVENTA that shows a picture, and ends with Q and status 0.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
for file in bin/quiventa bin/quiventa-res share/quiventa/quiventa.res \
  share/applications/quiventa.desktop share/icons/hicolor/64x64/apps/quiventa.png; do
  [ -s "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
grep -q '^Exec=quiventa$' "$prefix/share/applications/quiventa.desktop" || {
  echo "the desktop entry does not start quiventa"; exit 1; }

# The session starts the installed binary in an empty directory.
mkdir "$work/elsewhere"
build=$work/elsewhere
binary=$prefix/bin/quiventa
run_session <<'SESSION'
skip_opening
shown=$(colours shot)
echo "colours on screen at the menu: $shown"
press q
wait_exit Q
[ "$shown" -gt 1 ] || { echo "the window stayed black"; exit 1; }
SESSION
expect_status 0
[ -n "${QUIVENTA_SHOT_DIR:-}" ] && cp "$work/shot.png" "$QUIVENTA_SHOT_DIR/install_run.png"
echo "2 passed, 0 failed"
