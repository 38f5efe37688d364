#!/usr/bin/env bash
# The rules are the same in WebAssembly: the replay tool built for node replays the recorded bot
# game to the native golden trace.  replay_check.sh BUILD_WEB_DIR
set -u
build=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build" || exit 1
node --no-experimental-fetch quiventa-replay.js --seed 2024 \
  --keys "$source/tests/golden/bot_game.keys" --trace >"$work/bot_game.trace"
status=$?
if [ "$status" -eq 0 ] && diff -q "$source/tests/golden/bot_game.trace" "$work/bot_game.trace" \
  >/dev/null; then
  echo "ok: the bot game replays in WebAssembly to its golden trace"
else
  echo "FAILED: the bot game replays in WebAssembly to its golden trace (status $status)"
  diff "$source/tests/golden/bot_game.trace" "$work/bot_game.trace" | head -n 5
  exit 1
fi
