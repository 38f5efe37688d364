#!/usr/bin/env bash
# The speaker reaches the sound card: with SDL's disk audio driver, starting a game records the
# start jingle's 440 Hz, the level-start sequence and, once that has ended, 600 Hz spawn tones.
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
# S waits in the keyboard buffer until the menu reads it, after the opening sequence.
xdotool key --window "$window" s
sleep 40
kill -TERM "$pid"
wait "$pid"
SESSION

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$build" "$binary" "$work" || {
  echo "session failed"; cat "$work/err" 2>/dev/null; exit 1; }
[ -s "$work/audio.raw" ] || { echo "no audio was written"; exit 1; }

# Frequencies heard, from zero crossings in tenths of a second (mono, signed 16-bit, 44100 Hz).
od -An -v -t d2 -w2 "$work/audio.raw" | awk '
  { if (($1 > 0) != (last > 0)) crossings++; if ($1 > 300 || $1 < -300) loud++; last = $1; n++
    if (n == 4410) { if (loud > 2000) print int(crossings * 5 / 10 + 0.5) * 10; crossings = 0; loud = 0; n = 0 } }
' >"$work/heard"
for hz in 440 600; do
  if ! grep -qx "$hz" "$work/heard"; then
    echo "never heard $hz Hz; heard:"; sort -n "$work/heard" | uniq -c; exit 1
  fi
done
echo "1 passed, 0 failed"
