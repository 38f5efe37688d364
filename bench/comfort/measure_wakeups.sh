#!/usr/bin/env bash
# How often the game wakes and how much of a core it takes, in a window under Xvfb: at the menu
# waiting for a key, through the level-start sequence, and in play at level 1 (nobody playing).
# A wake-up is a voluntary context switch of any of the process's threads
# (/proc/PID/task/*/status). Each stretch is measured RUNS times in a fresh game.
#   bash bench/comfort/measure_wakeups.sh BUILD_DIR [SECONDS] [RUNS]
# The sound goes to SDL's disk driver (/dev/null), which paces its thread like a sound card.
set -u
build=$(cd "$1" && pwd)
seconds=${2:-20}
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/session.sh" <<'SESSION'
set -u
build=$1; seconds=$2; work=$3
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=/dev/null
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QUIVENTA_STATE_FILE=$work/state
mkdir -p "$work/config/quiventa"
echo "opening = skippable" >"$work/config/quiventa/settings.conf"
hz=$(getconf CLK_TCK)
# sample PID: one line "tid name switches" for each of its threads now.
sample() {
  local task
  for task in /proc/"$1"/task/*; do
    # A thread may end between the listing and the reading.
    printf '%s %s %s\n' "${task##*/}" "$({ tr ' ' _ <"$task/comm"; } 2>/dev/null)" \
      "$({ awk '/^voluntary_ctxt_switches/ {print $2}' <"$task/status"; } 2>/dev/null)"
  done
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ns() { date +%s%N; }
seen=0
await_state() {  # await_state REGEX: until a line after those already awaited matches
  local line
  for _ in $(seq 600); do
    line=$(tail -n +$((seen + 1)) "$work/state" | grep -n -m 1 -E "$1")
    if [ -n "$line" ]; then seen=$((seen + ${line%%:*})); return 0; fi
    sleep 0.05
  done
  echo "state '$1' never came: $(tail -n 1 "$work/state")"; exit 1
}
# measure NAME PID [SECONDS]: wake-ups a second and per cent of a core over SECONDS, or until the
# state file leaves its last line when SECONDS is "state". The sound's thread comes and goes
# with the sound, and a thread's switches leave /proc with it: the threads are sampled every
# 20 ms, so at most a thread's last 20 ms go uncounted.
measure() {
  local before_t started after_t ended line deadline
  sample "$2" >"$work/first"
  before_t=$(cpu_ticks "$2"); started=$(now_ns)
  : >"$work/samples"
  if [ "$3" = state ]; then
    line=$(tail -n 1 "$work/state")
    while [ "$(tail -n 1 "$work/state")" = "$line" ]; do sample "$2" >>"$work/samples"; sleep 0.02; done
  else
    deadline=$((started + $3 * 1000000000))
    while [ "$(now_ns)" -lt "$deadline" ]; do sample "$2" >>"$work/samples"; sleep 0.02; done
  fi
  sample "$2" >>"$work/samples"
  after_t=$(cpu_ticks "$2"); ended=$(now_ns)
  awk -v n="$1" -v t=$((after_t - before_t)) -v ns=$((ended - started)) -v hz="$hz" '
    FNR == NR { first[$1] = $3; next }
    $3 != "" { last[$1] = $3; name[$1] = $2 }
    END {
      secs = ns / 1e9
      for (tid in last) { d = last[tid] - (tid in first ? first[tid] : 0); total += d; by[name[tid]] += d }
      printf "%-12s %6.1f s  %7.1f wake-ups/s  %5.2f %% of a core  (", n, secs, total / secs, 100 * t / hz / secs
      for (k in by) printf " %s %.1f/s", k, by[k] / secs
      print " )"
    }' "$work/first" "$work/samples"
}
cd "$build"
: >"$work/state"
./quiventa >/dev/null 2>"$work/game.err" &
game=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^QUIVENTA$' | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
# Through the opening's three pictures, a key each, to the menu's wait for a key.
await_state '^mode 640x480'
xdotool key --window "$window" space
await_state '^mode 320x400'
xdotool key --window "$window" space
await_state '^mode 320x200'
xdotool key --window "$window" space
await_state '^wait'
sleep 1
measure menu "$game" "$seconds"
xdotool key --window "$window" s
await_state '^mode 320x400'
measure level-start "$game" state
await_state '^poll'
sleep 1
measure play "$game" "$seconds"
kill -TERM "$game"; wait "$game"
SESSION
echo "load: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) cores"
for run in $(seq "$runs"); do
  echo "run $run"
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$build" "$seconds" "$work"
done
echo "load: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) cores"
