#!/usr/bin/env bash
# The real binary in a real window under Xvfb: it opens a window titled QUIVENTA that shows a
# picture, and Q (typed at once, acted on when the menu reads it) ends it with status 0.
set -u
binary=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw

cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -u
cd "$1"
"$2" >"$3/out" 2>"$3/err" &
pid=$!
for _ in $(seq 100); do
  window=$(xdotool search --name '^QUIVENTA$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then echo "no window appeared"; kill "$pid"; exit 1; fi
# Wait until something other than black is on the screen, then keep a screenshot.
for _ in $(seq 60); do
  import -window root "$3/shot.png"
  colours=$(convert "$3/shot.png" -format '%k' info:)
  [ "$colours" -gt 1 ] && break
  sleep 0.5
done
echo "colours on screen: $colours"
xdotool key --window "$window" q
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "still running after Q"; kill "$pid"; exit 1; fi
wait "$pid"
echo "exit status $?" >"$3/status"
[ "$colours" -gt 1 ] || { echo "the window stayed black"; exit 1; }
SESSION

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$build" "$binary" "$work" || {
  echo "session failed"; cat "$work/err" 2>/dev/null; exit 1; }
status=$(cat "$work/status")
if [ "$status" != "exit status 0" ]; then echo "$status"; cat "$work/err"; exit 1; fi
[ -n "${QUIVENTA_SHOT_DIR:-}" ] && cp "$work/shot.png" "$QUIVENTA_SHOT_DIR/platform_window.png"
echo "1 passed, 0 failed"
