#!/usr/bin/env bash
# Installs what is missing, builds QUIVENTA and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh g++ cmake ninja-build pkg-config libsdl2-dev libstb-dev libgtest-dev
cmake --preset default >/dev/null
cmake --build build
cd build
exec ./quiventa
