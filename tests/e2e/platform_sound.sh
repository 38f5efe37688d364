#!/usr/bin/env bash
# The speaker reaches the sound card: with SDL's disk audio driver, starting a game records the
# start jingle's 440 Hz, the level-start sequence and, once that has ended, 600 Hz spawn tones.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"

run_session <<'SESSION'
# S waits in the keyboard buffer until the menu reads it, after the opening sequence.
press s
sleep 40
kill -TERM "$pid"
wait_exit "the close request"
SESSION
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
