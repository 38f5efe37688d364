#!/usr/bin/env bash
# A game recorded as it is played in the real window (record = yes, --seed, keys at random
# moments) replays headless to the same high-score table and the same last picture, and plays
# back in the window to that picture too, where Esc stops it.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"
settings "record = yes"
export E2E_LIB

E2E_ARGS="--seed 4321" run_session <<'SESSION'
# burst KEY...: the keys with a random pause (up to 0.2 s) between each two.
burst() { xdotool key --window "$window" --delay $((RANDOM % 200)) "$@"; }
skip_opening
press_and_await s '^poll ' || exit 1
for _ in 1 2 3 4; do burst x Left Right 5 Up z Down space 4 6 x Right; done
press_and_await Escape '^wait ' || exit 1
press y
await_state '^wait ' || exit 1
press Return
await_state '^mode text' || exit 1
await_state '^wait ' || exit 1
for key in E 2 E; do press_and_await "$key" '^wait ' || exit 1; done
press_and_await Return '^mode 320x200' || exit 1
await_state '^wait ' || exit 1
grep '^wait ' "$out/state" | tail -n 1 | sed 's/.* frame //' >"$out/table_frame"
kill -TERM "$pid"
wait_exit "the window was closed"
SESSION
expect_status 0

failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
recordings=("$work"/data/quiventa/recordings/*.qvr)
check "the game was recorded into the recordings folder" "[ -f '${recordings[0]}' ] && [ ${#recordings[@]} -eq 1 ]"
recording=${recordings[0]}
check "the recording names its format and version first" \
  "head -n 1 '$recording' | grep -q '^QUIVENTA recording 2 quiventa '"
check "the game took the seed of --seed" "[ \"\$(sed -n 2p '$recording')\" = 'seed 4321' ]"

cd "$build" || exit 1
"$build/quiventa-replay" --recording "$recording" --trace --final-hash >"$work/replay.out" 2>"$work/replay.err"
check "the recording replays headless" "[ $? -eq 0 ]"
check "the replayed table holds the name typed in the window" \
  "grep -q '^row [1-7] name \"E2E\" score ' '$work/replay.out'"
check "the recording says it was cut (SIGTERM), and the replay stops there with a note" \
  "grep -q '^end cut poll ' '$recording' && grep -q 'the recording was cut here' '$work/replay.err'"
check "the replay ends on the picture the window showed last (the table)" \
  "[ \"\$(sed -n 's/^final frame //p' '$work/replay.out')\" = \"\$(cat '$work/table_frame')\" ]"

# Played back in the window, at the game's own pace, to the same table; Esc ends it.
cp "$recording" "$work/game.qvr"
settings
: >"$work/state"
E2E_ARGS="--play $work/game.qvr" run_session <<'SESSION'
# Up to two minutes: the recorded game at its own pace.
for _ in $(seq 1200); do
  grep -q "^wait .* frame $(cat "$out/table_frame")\$" "$out/state" && break
  alive || { echo "the playback ended before the table"; exit 1; }
  sleep 0.1
done
grep -q "^wait .* frame $(cat "$out/table_frame")\$" "$out/state" || { echo "no table"; exit 1; }
press Escape
wait_exit Escape
SESSION
expect_status 0
check "playing back recorded nothing new" \
  "[ \$(ls '$work'/data/quiventa/recordings | wc -l) -eq 1 ]"

# --record FILE: this run into that file, whatever the settings say.
settings "record = no"
: >"$work/state"
E2E_ARGS="--record $work/mine.qvr --seed 77" run_session <<'SESSION'
skip_opening
press q
wait_exit Q
SESSION
expect_status 0
"$build/quiventa-replay" --recording "$work/mine.qvr" --final-hash >"$work/mine.out" 2>&1
check "--record wrote a recording with --seed's seed that replays" \
  "[ $? -eq 0 ] && [ \"\$(sed -n 2p '$work/mine.qvr')\" = 'seed 77' ] && grep -q '^@.*:q\$\|^~.*:q\$' '$work/mine.qvr'"
check "--record with record = no recorded nothing else" \
  "[ \$(ls '$work'/data/quiventa/recordings | wc -l) -eq 1 ]"

[ "$failed" -eq 0 ] || exit 1
echo "all passed"
