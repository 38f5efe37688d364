#!/usr/bin/env bash
# Installs what is missing, builds QUIVENTA for the browser into build-web/ and serves the page at
# http://127.0.0.1:8000/ (this machine only). With --build-only it only builds.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
case "${1:-}" in
  "") ;;
  --build-only) build_only=1 ;;
  *)
    echo "usage: bash scripts/web.sh [--build-only]" >&2
    exit 2
    ;;
esac
bash scripts/install-deps.sh emscripten nodejs cmake ninja-build libstb-dev python3
# Emscripten's optimiser finds its JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
if [ ! -f build-web/build.ninja ]; then
  emcmake cmake -S web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIVENTA_WERROR=ON \
    >/dev/null
fi
cmake --build build-web -j2
[ "$build_only" -eq 1 ] && exit 0
echo "QUIVENTA is at http://127.0.0.1:8000/ (Ctrl+C to stop)"
cd build-web
exec python3 -m http.server 8000 --bind 127.0.0.1
