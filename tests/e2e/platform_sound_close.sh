#!/usr/bin/env bash
# Closing the window while the level-start sequence plays ends the program with status 0, and
# the sound stops cleanly: the cone comes to rest without a click at the end of the recording.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"
export NOTES_AWK
NOTES_AWK="$(cd "$(dirname "$0")/lib" && pwd)/speaker_notes.awk"

run_session <<'SESSION'
notes() {
  od -An -v -t d2 -w2 "$out/audio.raw" | awk -v rate=48000 -f "$NOTES_AWK"
}
skip_opening
press s
# Close as soon as the sequence's second note (250 Hz after 300 Hz) has been heard.
for _ in $(seq 200); do
  sleep 0.3
  notes | awk '$1 == "note" { if (last > 297 && last < 303 && $2 > 247 && $2 < 253) found = 1; last = $2 }
               END { exit !found }' && break
done
kill -TERM "$pid"
wait_exit "the close request"
SESSION
expect_status 0
audio_heard
notes=$(awk '$1 == "note" && $2 > 190 && $2 < 710 { n++ } END { print n + 0 }' "$work/heard")
if [ "$notes" -lt 2 ] || [ "$notes" -ge 27 ]; then
  echo "expected the sequence cut short, heard $notes of its notes:"; cat "$work/heard"; exit 1
fi
# The end of the recording: no step between neighbouring samples in its last 40 ms (the last
# edges, the gate closing, the cone coming to rest) larger than the notes' own before, and its
# last 5 ms silent: it does not end in the middle of a note.
od -An -v -t d2 -w2 "$work/audio.raw" | awk -v rate=48000 '
  { s[NR] = $1 }
  END {
    for (i = 2; i <= NR; i++) {
      d = s[i] - s[i - 1]; if (d < 0) d = -d
      if (i > NR - rate / 25) { if (d > endStep) endStep = d } else if (d > noteStep) noteStep = d
      a = s[i] < 0 ? -s[i] : s[i]
      if (i > NR - rate / 200 && a > endLevel) endLevel = a
    }
    printf "largest step while playing %d, in the last 40 ms %d; largest sample in the last 5 ms %d\n",
      noteStep, endStep, endLevel
    exit !(endLevel <= 2 && endStep <= noteStep)
  }' || { echo "the sound did not stop cleanly"; exit 1; }
echo "1 passed, 0 failed"
