#!/usr/bin/env bash
# Installs what is missing, checks the format, builds everything with warnings as errors and
# runs every test: the optimised build, then the same tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer. The end-to-end tests run the real binary under Xvfb. Then every
# fuzzer runs for a minute from its seeds (scripts/fuzz.sh). The benchmarks are built, not run.
# Last, the browser build and its page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh g++ cmake ninja-build pkg-config libsdl2-dev libstb-dev \
  libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick clang-format twm
jobs=$(nproc)

# Every source file keeps the repository's format (in a git checkout).
if git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
fi

cmake --preset default -DQUIVENTA_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake --preset debug -DQUIVENTA_WERROR=ON >/dev/null
cmake --build build-debug -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-debug --output-on-failure -j "$jobs"
# The unit tests once more in one process each, in two shuffled orders (a fixed seed and a fresh
# one): no test may lean on what another left behind.
for seed in 20261212 0; do
  (cd build-debug && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ./quiventa_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1)
done

# Each libFuzzer target for a minute from its seed corpus; a finding fails the run.
bash scripts/fuzz.sh 60

cmake --preset bench -DQUIVENTA_WERROR=ON >/dev/null
cmake --build build-bench -j "$jobs"

# The browser build: the bot game replayed in WebAssembly, and the page played in headless
# Chromium.
bash tests/web/run.sh
