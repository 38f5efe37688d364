#!/usr/bin/env bash
# cmake --install puts the game, its artwork, a desktop entry and an icon in their places, and
# the installed game, started from a directory without the artwork, finds its data file, shows
# its window and ends with Q and status 0.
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
for _ in $(seq 60); do
  [ "$(colours shot)" -gt 1 ] && break
  sleep 0.5
done
press q
wait_exit Q
SESSION
expect_status 0
echo "2 passed, 0 failed"
