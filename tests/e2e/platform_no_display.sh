#!/usr/bin/env bash
# With no display to open, the program prints the two-line message and ends with status 1; one
# line on standard error says why SDL could not open a window.
set -u
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$2"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work" \
  timeout 20 "$binary" >"$work/out" 2>"$work/err" </dev/null || status=$?
printf 'This program requires a 320 x 400 MCGA graphics mode.\nWith at least 2 pages of video memory.\n' >"$work/expected"
if ! cmp -s "$work/out" "$work/expected"; then
  echo "unexpected standard output:"; cat "$work/out"; exit 1
fi
if [ "$status" -ne 1 ]; then
  echo "exit status $status, expected 1"; exit 1
fi
if [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q '^quiventa: no display: .' "$work/err"; then
  echo "unexpected standard error:"; cat "$work/err"; exit 1
fi
echo "2 passed, 0 failed"
