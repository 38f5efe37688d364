#!/usr/bin/env bash
# With no display to open, the program prints the two-line message and ends with status 1.
set -u
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$2"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" \
  timeout 20 "$binary" >"$work/out" 2>"$work/err" </dev/null || status=$?
printf 'This program requires a 320 x 400 MCGA graphics mode.\nWith at least 2 pages of video memory.\n' >"$work/expected"
if ! cmp -s "$work/out" "$work/expected"; then
  echo "unexpected standard output:"; cat "$work/out"; exit 1
fi
if [ "$status" -ne 1 ]; then
  echo "exit status $status, expected 1"; exit 1
fi
echo "1 passed, 0 failed"
