#!/usr/bin/env bash
# A whole visit as a player makes it, in a real window under Xvfb: S starts a game, a few play
# keys, Esc and Y end it, the keys the end-of-game screens wait for, back at the menu Q ends the
# program with status 0.
set -u
binary=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw
# In the sanitizer build, the system's D-Bus library (opened by SDL) leaks at exit: one block
# allocated in libdbus and two it points to, whose short stacks end in the sanitizer runtime.
printf 'leak:libdbus-1.so\nleak:libubsan.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0"

cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -u
out=$3
cd "$1"
"$2" >"$out/out" 2>"$out/err" &
pid=$!
for _ in $(seq 100); do
  window=$(xdotool search --name '^QUIVENTA$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then echo "no window appeared"; kill "$pid"; exit 1; fi
press() { xdotool key --window "$window" "$@"; }
alive() { kill -0 "$pid" 2>/dev/null; }
colours() { import -window root "$out/$1.png" && convert "$out/$1.png" -format '%k' info:; }

# S waits in the keyboard buffer through the opening (about 18 s) and starts a game once the
# menu reads it; the jingle, the level intro and the get-ready box take about 3 s more.
press s
started=$SECONDS
for _ in $(seq 120); do
  sleep 0.5
  [ "$(colours menu)" -gt 1 ] && break
done
while [ $((SECONDS - started)) -lt 24 ]; do sleep 0.5; done
play=$(colours play)
for key in x x Left Right 5 Up r space z Down 4 6 t; do
  press "$key"
  sleep 0.3
done
press Escape
sleep 1
quitbox=$(colours quitbox)
alive || { echo "the program ended before the quit was confirmed"; exit 1; }
press y
# The game-over flashing lasts about 2 s; then a key, a name line and a key for the table.
sleep 4
press Return
sleep 1
press E 2 E Return
sleep 1
press space
sleep 2
alive || { echo "the program ended before Q"; exit 1; }
press q
for _ in $(seq 300); do
  alive || break
  sleep 0.1
done
if alive; then echo "still running after Q"; kill "$pid"; exit 1; fi
wait "$pid"
echo "$?" >"$out/status"
echo "colours in play: $play, with the quit box: $quitbox"
[ "$play" -gt 1 ] || { echo "the play screen stayed black"; exit 1; }
[ "$quitbox" -gt 1 ] || { echo "the quit box screen was black"; exit 1; }
SESSION

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$build" "$binary" "$work" || {
  echo "session failed"; cat "$work/err" 2>/dev/null; exit 1; }
status=$(cat "$work/status")
[ "$status" = "0" ] || { echo "exit status $status, expected 0"; cat "$work/err"; exit 1; }
if [ -n "${QUIVENTA_SHOT_DIR:-}" ]; then
  cp "$work/play.png" "$QUIVENTA_SHOT_DIR/game_play.png"
  cp "$work/quitbox.png" "$QUIVENTA_SHOT_DIR/game_quitbox.png"
fi
echo "1 passed, 0 failed"
