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
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
by_thread() {  # by_thread PID: "name:switches" for each thread
  for task in /proc/"$1"/task/*; do
    printf '%s:%s ' "$(tr ' ' _ <"$task/comm")" "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")"
  done
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ns() { date +%s%N; }
await_state() {  # await_state REGEX: until the state file's last line matches
  for _ in $(seq 600); do tail -n 1 "$work/state" 2>/dev/null | grep -Eq "$1" && return 0; sleep 0.05; done
  echo "state '$1' never came: $(tail -n 1 "$work/state")"; exit 1
}
# measure NAME PID [SECONDS]: wake-ups a second and per cent of a core over SECONDS, or until the
# state file leaves its last line when SECONDS is "state".
measure() {
  local before_s before_t started after_s after_t ended line before_b after_b
  before_s=$(switches "$2"); before_t=$(cpu_ticks "$2"); started=$(now_ns); before_b=$(by_thread "$2")
  if [ "$3" = state ]; then
    line=$(tail -n 1 "$work/state")
    while [ "$(tail -n 1 "$work/state")" = "$line" ]; do sleep 0.02; done
  else
    sleep "$3"
  fi
  after_s=$(switches "$2"); after_t=$(cpu_ticks "$2"); ended=$(now_ns); after_b=$(by_thread "$2")
  awk -v n="$1" -v s=$((after_s - before_s)) -v t=$((after_t - before_t)) -v ns=$((ended - started)) -v hz="$hz" \
    -v before="$before_b" -v after="$after_b" \
    'BEGIN {secs = ns / 1e9; printf "%-12s %6.1f s  %7.1f wake-ups/s  %5.2f %% of a core  (", n, secs, s / secs, 100 * t / hz / secs
      split(before, b, " "); for (i in b) {split(b[i], f, ":"); was[f[1]] += f[2]}
      split(after, a, " "); for (i in a) {split(a[i], f, ":"); now[f[1]] += f[2]}
      for (name in now) printf " %s %.1f/s", name, (now[name] - was[name]) / secs; print " )"}'
}
cd "$build"
: >"$work/state"
./quiventa >/dev/null 2>"$work/game.err" &
game=$!
await_state '^wait'
sleep 1
measure menu "$game" "$seconds"
window=$(xdotool search --name '^QUIVENTA$' | head -n 1)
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
