#!/usr/bin/env bash
# Installs what is missing, builds QUIVENTA (the game, its artwork and its tools) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh g++ cmake ninja-build pkg-config libsdl2-dev libstb-dev libgif-dev
# The game, its artwork and the tools; the tests are the test command's business.
cmake --preset default -DQUIVENTA_TESTS=OFF >/dev/null
cmake --build build --target quiventa resources quiventa-res quiventa-replay
cd build
exec ./quiventa
