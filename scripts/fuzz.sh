#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time from its seed corpus,
# two at a time, and reports every finding. Seeds: fuzz/seeds/TARGET (committed), plus those the
# build can draw: mkres's tiny libraries for the library fuzzer and the game's own pictures for
# the pack checks.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET]        builds, then runs every target (default 60 s)
#   bash scripts/fuzz.sh --build-only                builds the targets and draws their seeds
#   bash scripts/fuzz.sh --target NAME [SECONDS]     runs one target, built beforehand
#   bash scripts/fuzz.sh --list                      names the targets
set -euo pipefail
cd "$(dirname "$0")/.."
work=build-fuzz/fuzz-run
targets=()
for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done

build() {
  bash scripts/install-deps.sh clang libclang-rt-14-dev cmake ninja-build pkg-config \
    libsdl2-dev libstb-dev libgif-dev
  cmake --preset fuzz -DQUIVENTA_WERROR=ON >/dev/null
  cmake --build build-fuzz -j "$(nproc)"

  rm -rf "$work"
  mkdir -p "$work/findings"
  build-fuzz/mkres --fuzz-seeds "$work/seeds/library_show_fuzz"
  mkdir -p "$work/seeds/restool_check_fuzz"
  build-fuzz/quiventa-res list build-fuzz/quiventa.res | cut -d' ' -f1 | while read -r name; do
    build-fuzz/quiventa-res extract build-fuzz/quiventa.res "$name" \
      "$work/seeds/restool_check_fuzz/$name" >/dev/null
  done
}

# fuzz TARGET SECONDS: runs one target; its figures, or its finding, in $work/TARGET.out.
fuzz() {
  local target=$1 seconds=$2 dir seeds=() log="$work/$1.log"
  for dir in "fuzz/seeds/$target" "$work/seeds/$target"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  mkdir -p "$work/corpus/$target"
  # New inputs go to a scratch corpus; the seed directories are only read.
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/findings/$target-" \
    "$work/corpus/$target" "${seeds[@]}" >"$log" 2>&1; then
    { echo "FINDING in $target:"; tail -n 60 "$log"; } >"$work/$target.out"
    return 1
  fi
  # One line of figures per target: executions in all and per second, coverage reached.
  awk -v t="$target" '/stat::number_of_executed_units/ { runs = $2 }
    /stat::average_exec_per_sec/ { rate = $2 }
    /^#[0-9]+.*DONE/ { cov = $3 " " $4 }
    END { printf "%s: %s executions, %s per second, %s\n", t, runs, rate, cov }' "$log" \
    >"$work/$target.out"
}

# seconds VALUE: VALUE, if it is a whole number of seconds; otherwise stops the script.
seconds() {
  [[ $1 =~ ^[0-9]+$ ]] || {
    echo "fuzz.sh: \"$1\" is not a number of seconds; see the usage at the top of $0" >&2
    exit 2
  }
  echo "$1"
}

case "${1:-}" in
  --list)
    printf '%s\n' "${targets[@]}"
    exit 0
    ;;
  --build-only)
    build
    exit 0
    ;;
  --target)
    target=${2:?usage: bash scripts/fuzz.sh --target NAME [SECONDS]}
    seconds=$(seconds "${3:-60}")
    [ -x "build-fuzz/$target" ] && [ -d "$work/findings" ] || {
      echo "fuzz.sh: $target is not built; run bash scripts/fuzz.sh --build-only first" >&2
      exit 2
    }
    echo "fuzzing $target for ${seconds}s"
    status=0
    fuzz "$target" "$seconds" || status=1
    cat "$work/$target.out"
    exit "$status"
    ;;
esac
seconds=$(seconds "${1:-60}")
build

# Two targets at a time, one to a core.
status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for target in "${targets[@]:i:2}"; do
    echo "fuzzing $target for ${seconds}s"
    fuzz "$target" "$seconds" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  for target in "${targets[@]:i:2}"; do cat "$work/$target.out"; done
done
exit "$status"
