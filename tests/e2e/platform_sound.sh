#!/usr/bin/env bash
# The speaker reaches the sound card: with SDL's disk audio driver, starting a game records the
# start jingle's 440 Hz, the 27 notes of the level-start sequence in order, each 8 sequence units
# (110 ms) long, and once that has ended 600 Hz spawn tones; nothing comes near full scale.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"

export E2E_AWK
E2E_AWK="$(cd "$(dirname "$0")/lib" && pwd)"
run_session <<'SESSION'
skip_opening
press_and_await s '^poll ' || exit 1
# Play has begun: listen until the sequence has ended and a spawn tone has been heard after it,
# for up to a minute (what was heard is shown below if not).
listening=$SECONDS
while [ $((SECONDS - listening)) -lt 60 ]; do
  od -An -v -t d2 -w2 "$out/audio.raw" | awk -v rate=48000 -f "$E2E_AWK/speaker_notes.awk" |
    awk -v spawn=1 -f "$E2E_AWK/level_start.awk" && break
  sleep 0.2
done
kill -TERM "$pid"
wait_exit "the close request"
SESSION
expect_status 0
audio_heard

fail() { echo "$1; heard (note Hz ms start-ms):"; cat "$work/heard"; exit 1; }
peak=$(awk '$1 == "peak" { print $2 }' "$work/heard")
[ "$peak" -lt 32767 ] || fail "the sound reached full scale ($peak)"

# The jingle's last tone, 4 ticks (220 ms).
awk '$1 == "note" && $2 > 436 && $2 < 444 && $3 > 205 && $3 < 225 { found = 1 } END { exit !found }' \
  "$work/heard" || fail "never heard the jingle's 440 Hz"

awk -f "$(dirname "$0")/lib/level_start.awk" "$work/heard" ||
  fail "never heard the level-start sequence whole"
awk -v spawn=1 -f "$(dirname "$0")/lib/level_start.awk" "$work/heard" ||
  fail "never heard a 600 Hz spawn tone after the sequence"
echo "1 passed, 0 failed"
