#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time from its seed corpus;
# fails on the first finding. Seeds: fuzz/seeds/TARGET (committed), plus those the build can draw:
# mkres's tiny libraries for the library fuzzer and the game's own pictures for the pack checks.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh clang libclang-rt-14-dev cmake ninja-build pkg-config libsdl2-dev \
  libstb-dev

cmake --preset fuzz -DQUIVENTA_WERROR=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"

work=build-fuzz/fuzz-run
rm -rf "$work"
mkdir -p "$work/findings"
build-fuzz/mkres --fuzz-seeds "$work/seeds/library_show_fuzz"
mkdir -p "$work/seeds/restool_check_fuzz"
build-fuzz/quiventa-res list build-fuzz/quiventa.res | cut -d' ' -f1 | while read -r name; do
  build-fuzz/quiventa-res extract build-fuzz/quiventa.res "$name" \
    "$work/seeds/restool_check_fuzz/$name" >/dev/null
done

status=0
for source in fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  seeds=()
  for dir in "fuzz/seeds/$target" "$work/seeds/$target"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  mkdir -p "$work/corpus/$target"
  log="$work/$target.log"
  echo "fuzzing $target for ${seconds}s"
  # New inputs go to a scratch corpus; the seed directories are only read.
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/findings/$target-" \
    "$work/corpus/$target" "${seeds[@]}" >"$log" 2>&1; then
    echo "FINDING in $target:"; tail -n 60 "$log"
    status=1
    continue
  fi
  # One line of figures per target: executions in all and per second, coverage reached.
  awk -v t="$target" '/stat::number_of_executed_units/ { runs = $2 }
    /stat::average_exec_per_sec/ { rate = $2 }
    /^#[0-9]+.*DONE/ { cov = $3 " " $4 }
    END { printf "%s: %s executions, %s per second, %s\n", t, runs, rate, cov }' "$log"
done
exit "$status"
