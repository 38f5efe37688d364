#!/usr/bin/env bash
# The speaker reaches the sound card: with SDL's disk audio driver, starting a game records the
# start jingle's 440 Hz, the 27 notes of the level-start sequence in order, each 8 sequence units
# (110 ms) long, and once that has ended 600 Hz spawn tones; nothing comes near full scale.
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

od -An -v -t d2 -w2 "$work/audio.raw" |
  awk -v rate=48000 -f "$(dirname "$0")/lib/speaker_notes.awk" >"$work/heard"

fail() { echo "$1; heard (note Hz ms start-ms):"; cat "$work/heard"; exit 1; }
peak=$(awk '$1 == "peak" { print $2 }' "$work/heard")
[ "$peak" -lt 32767 ] || fail "the sound reached full scale ($peak)"

# The jingle's last tone, 4 ticks (220 ms).
awk '$1 == "note" && $2 > 436 && $2 < 444 && $3 > 205 && $3 < 225 { found = 1 } END { exit !found }' \
  "$work/heard" || fail "never heard the jingle's 440 Hz"

# The level-start sequence: f, f - 50, f - 100 for f = 300 to 700, every note 110 ms.
expected=""
for f in 300 350 400 450 500 550 600 650 700; do expected="$expected $f $((f - 50)) $((f - 100))"; done
awk -v expected="$expected" '
  BEGIN { total = split(expected, want, " ") }
  $1 != "note" { next }
  { hz[++count] = $2; ms[count] = $3 }
  END {
    for (start = 1; start + total - 1 <= count; start++) {
      ok = 1
      for (i = 1; i <= total && ok; i++) {
        h = hz[start + i - 1]; m = ms[start + i - 1]
        if (h < want[i] * 0.99 || h > want[i] * 1.01 || m < 100 || m > 116) ok = 0
      }
      if (ok) exit 0
    }
    exit 1
  }' "$work/heard" || fail "never heard the level-start sequence whole"

awk '$1 == "note" && $2 > 594 && $2 < 606 { found = 1 } END { exit !found }' "$work/heard" ||
  fail "never heard a 600 Hz spawn tone"
echo "1 passed, 0 failed"
