#!/usr/bin/env bash
# The browser build's tests: builds it if needed (scripts/web.sh --build-only), replays the bot
# game in WebAssembly under node, and plays the page in headless Chromium. Screenshots land in
# build-web/web-check/. Prints "N passed, N failed"; exits 1 on a failure.
set -u
cd "$(dirname "$0")/../.."
root=$(pwd)
bash scripts/web.sh --build-only >/dev/null || {
  echo "0 passed, 1 failed (the browser build failed)"
  exit 1
}
bash scripts/install-deps.sh chromium
# npm comes with some builds of node; Debian's own is a package of its own.
command -v npm >/dev/null || bash scripts/install-deps.sh npm
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund --silent) || {
    echo "0 passed, 1 failed (npm ci in tests/web failed)"
    exit 1
  }
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
bash tests/web/replay_check.sh "$root/build-web" | tee -a "$log"
replay_status=${PIPESTATUS[0]}
node tests/web/browser_check.mjs "$root/build-web" "$root/build-web/web-check" | tee -a "$log"
browser_status=${PIPESTATUS[0]}
passed=$(grep -c '^ok: ' "$log")
failed=$(grep -c '^FAILED: ' "$log")
# A check script that died without saying what failed still fails.
if [ "$replay_status" -ne 0 ] || [ "$browser_status" -ne 0 ]; then
  [ "$failed" -eq 0 ] && failed=1
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
