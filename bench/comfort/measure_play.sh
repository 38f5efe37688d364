#!/usr/bin/env bash
# Measures the game in a window under Xvfb: the time from start to the splash, the CPU share of
# one core over a stretch of play, and private and total resident memory, beside a bare SDL2
# window drawn the same way: through the renderer, and in the window's own pixels.
#   bash bench/comfort/measure_play.sh BUILD_DIR [opengl|software] [SECONDS]
# BUILD_DIR holds quiventa, quiventa.res and (from the bench preset) quiventa_bare_window.
set -u
build=$(cd "$1" && pwd)
renderer=${2:-opengl}
seconds=${3:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/session.sh" <<'SESSION'
set -u
build=$1; renderer=$2; seconds=$3; work=$4
export SDL_RENDER_DRIVER=$renderer SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
export XDG_CONFIG_HOME=${QUIVENTA_CONFIG_HOME:-$work/config}
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
private_kb() { awk '/^Private_(Clean|Dirty)/ {sum += $2} END {print sum}' "/proc/$1/smaps_rollup"; }
total_kb() { awk '/^Rss/ {print $2}' "/proc/$1/smaps_rollup"; }
share() {  # share PID SECONDS: per cent of one core used over that many seconds
  local before after
  before=$(cpu_ticks "$1"); sleep "$2"; after=$(cpu_ticks "$1")
  awk -v t=$((after - before)) -v s="$2" -v hz="$hz" 'BEGIN {printf "%.1f", 100 * t / hz / s}'
}
cd "$build"
started=$(date +%s%N)
./quiventa >/dev/null 2>"$work/game.err" &
game=$!
for _ in $(seq 200); do xdotool search --name '^QUIVENTA$' >/dev/null 2>&1 && break; sleep 0.02; done
window=$(xdotool search --name '^QUIVENTA$' | head -n 1)
# The first frame of the splash: the first screenshot that is not all black.
for _ in $(seq 200); do
  [ "$(import -window root png:- | convert - -format '%k' info:)" -gt 1 ] && break
done
echo "start to the splash: $((($(date +%s%N) - started) / 1000000)) ms (screenshot polling)"
# S waits in the buffer through the opening; the game starts when the menu reads it.
xdotool key --window "$window" s
sleep 30
if ! kill -0 "$game" 2>/dev/null; then
  echo "the game is not running:"; cat "$work/game.err"; exit 1
fi
echo "game: cpu $(share "$game" "$seconds") % of a core in play, private $(private_kb "$game") kB, total $(total_kb "$game") kB"
kill -TERM "$game"; wait "$game"
if [ -x ./quiventa_bare_window ]; then
  for kind in renderer surface; do
    ./quiventa_bare_window "$kind" &
    bare=$!
    sleep 3
    echo "bare window ($kind): cpu $(share "$bare" 5) %, private $(private_kb "$bare") kB, total $(total_kb "$bare") kB"
    kill -TERM "$bare"; wait "$bare"
  done
fi
SESSION
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$build" "$renderer" "$seconds" "$work"
