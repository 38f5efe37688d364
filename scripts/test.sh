#!/usr/bin/env bash
# The test command. Installs what is missing, then:
#   bash scripts/test.sh          the quick run: format and layer checks, the optimised and the
#                                 sanitizer builds with warnings as errors, every unit test in
#                                 both, one shuffled run, the command-line end-to-end tests and
#                                 one real window under Xvfb.
#   bash scripts/test.sh --full   what CI runs: all of that, plus every end-to-end test in both
#                                 builds (side by side, each on displays of its own), the unit
#                                 suite repeated and shuffled in one process, each fuzzer for a
#                                 minute, the benchmarks built, the browser build's tests, and
#                                 the Debian package built and checked.
# Every phase runs even after one fails; the failures are listed at the end, with each phase's
# time, and the command fails.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=quick
case "${1:-}" in
  "") ;;
  --full) mode=full ;;
  -h | --help)
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *)
    echo "test.sh: unknown argument \"$1\"; usage: bash scripts/test.sh [--full]" >&2
    exit 2
    ;;
esac
export QUIVENTA_TEST_MODE=$mode

packages=(g++ cmake ninja-build pkg-config libsdl2-dev libstb-dev libgif-dev libgtest-dev xvfb xdotool
  x11-utils imagemagick clang-format)
[ "$mode" = full ] && packages+=(libbenchmark-dev twm openbox clang libclang-rt-14-dev)
bash scripts/install-deps.sh "${packages[@]}" || exit 1

logs=$root/build-logs
rm -rf "$logs"
mkdir -p "$logs"
failures=()
timings=()
planned=()
reported=()
started=$SECONDS

# phase NAME COMMAND...: runs COMMAND, its output in build-logs/NAME.log and on the terminal.
phase() {
  local name=$1 start=$SECONDS status
  planned+=("$name")
  shift
  echo "=== $name"
  "$@" 2>&1 | tee "$logs/$name.log"
  status=${PIPESTATUS[0]}
  finish "$name" "$status" $((SECONDS - start))
}

# side_by_side WIDTH NAME COMMAND NAME COMMAND ...: runs the phases (each COMMAND one string) at
# most WIDTH at a time, the next starting as soon as one ends; shows each one's output as it ends.
side_by_side() {
  local width=$1 ended status i
  local -A name_of=() start_of=()
  shift
  for ((i = 1; i < $#; i += 2)); do planned+=("${!i}"); done
  while [ $# -gt 0 ] || [ ${#name_of[@]} -gt 0 ]; do
    if [ $# -gt 0 ] && [ ${#name_of[@]} -lt "$width" ]; then
      echo "=== $1 (side by side)"
      (bash -c "$2" >"$logs/$1.log" 2>&1) &
      name_of[$!]=$1
      start_of[$!]=$SECONDS
      shift 2
      continue
    fi
    wait -n -p ended "${!name_of[@]}"
    status=$?
    echo "=== ${name_of[$ended]}"
    cat "$logs/${name_of[$ended]}.log"
    finish "${name_of[$ended]}" "$status" $((SECONDS - start_of[$ended]))
    unset "name_of[$ended]" "start_of[$ended]"
  done
}

finish() {
  reported+=("$1")
  timings+=("$(printf '%5ds  %s' "$3" "$1")")
  if [ "$2" -ne 0 ]; then
    failures+=("$1 (status $2; log in build-logs/$1.log)")
    echo "=== $1 FAILED"
  fi
}

# The suppressions name system libraries only (tests/lsan.supp says which and why): a run from a
# desktop terminal, where DISPLAY is set, loads them through SDL.
sanitizers="ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0"
bench=OFF
[ "$mode" = full ] && bench=ON

# Every source file keeps the repository's format (in a git checkout); folders depend downward.
if git rev-parse --git-dir >/dev/null 2>&1; then
  phase format bash -c "git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror"
fi
phase layers bash scripts/check_layers.sh

phase build-release bash -c "cmake --preset default -DQUIVENTA_WERROR=ON -DQUIVENTA_TESTS=ON \
  -DQUIVENTA_BENCH=$bench >/dev/null && cmake --build build -j $(nproc)"
phase build-sanitizers bash -c "cmake --preset debug -DQUIVENTA_WERROR=ON >/dev/null &&
  cmake --build build-debug -j $(nproc)"

# Each unit test alone in a process of its own, in the optimised build.
phase units-release ctest --test-dir build -LE e2e -j "$(nproc)" --output-on-failure

if [ "$mode" = quick ]; then
  # Every unit test under the sanitizers, in one process in a shuffled order: no test may lean on
  # what another left behind.
  phase units-sanitizers-shuffled bash -c "cd build-debug && $sanitizers ./quiventa_tests \
    --gtest_shuffle --gtest_random_seed=0 --gtest_brief=1"
  phase e2e-command-line ctest --test-dir build -L cli -j "$(nproc)" --output-on-failure
  phase e2e-window-smoke ctest --test-dir build -R '^e2e_install_run$' --output-on-failure
else
  # Each unit test alone under the sanitizers.
  phase units-sanitizers env $sanitizers ctest --test-dir build-debug -LE e2e -j "$(nproc)" \
    --output-on-failure
  # The browser build is compiled before the end-to-end sets start, so that its compile does
  # not starve their windows. Then four at a time: the two end-to-end sets and the browser's
  # checks, which mostly wait for their windows, beside work for the cores: the Debian package
  # (built and checked by lintian and AppStream, the game run from its files), the suite twice
  # in one process in fresh shuffled orders (any number of runs may follow each other), and the
  # fuzz targets' build.
  phase build-web bash scripts/web.sh --build-only
  side_by_side 4 \
    e2e-release "ctest --test-dir build -L e2e --output-on-failure" \
    e2e-sanitizers "$sanitizers ctest --test-dir build-debug -L e2e --output-on-failure" \
    web "bash tests/web/run.sh" \
    package "bash scripts/package.sh" \
    units-repeated-shuffled "cd build-debug && $sanitizers ./quiventa_tests --gtest_repeat=2 \
      --gtest_shuffle --gtest_random_seed=0 --gtest_brief=1" \
    build-fuzz "bash scripts/fuzz.sh --build-only"
  # Then one process to a core: each libFuzzer target for a minute from its seed corpus, and the
  # suite in a fixed shuffled order.
  singles=()
  for target in $(bash scripts/fuzz.sh --list); do
    singles+=("fuzz-$target" "bash scripts/fuzz.sh --target $target 60")
  done
  # The fixed shuffled suite runs with a display, as from a desktop terminal: SDL then loads what
  # it loads on a desktop, and the sanitizers must still find nothing of ours.
  side_by_side 2 "${singles[@]}" units-shuffled-fixed-display "cd build-debug && $sanitizers \
    xvfb-run -a -s '-screen 0 1024x768x24' ./quiventa_tests --gtest_shuffle \
    --gtest_random_seed=20261212 --gtest_brief=1"
fi

# A phase the command itself broke off (a fault in this script) must not pass for one that passed.
for name in "${planned[@]}"; do
  [[ " ${reported[*]} " == *" $name "* ]] ||
    failures+=("$name (never finished: this script stopped it)")
done
echo
echo "=== $mode run: $((SECONDS - started)) s"
printf '%s\n' "${timings[@]}"
if [ ${#failures[@]} -gt 0 ]; then
  echo "FAILED:"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "all passed"
