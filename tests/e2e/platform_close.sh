#!/usr/bin/env bash
# Closing the window (SDL turns the close request and a termination signal into the same quit
# event) ends the program cleanly from whatever it waits in, with status 0.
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
[ -n "$window" ] || { echo "no window appeared"; kill "$pid"; exit 1; }
xdotool windowsize "$window" 1000 500
sleep 3
kill -TERM "$pid"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "still running after the close request"; kill -9 "$pid"; exit 1; fi
wait "$pid"
echo "$?" >"$3/status"
SESSION

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$build" "$binary" "$work" || {
  echo "session failed"; cat "$work/err" 2>/dev/null; exit 1; }
status=$(cat "$work/status")
[ "$status" = "0" ] || { echo "exit status $status, expected 0"; cat "$work/err"; exit 1; }
echo "1 passed, 0 failed"
