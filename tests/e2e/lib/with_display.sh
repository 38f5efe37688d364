#!/usr/bin/env bash
# with_display.sh COMMAND...: runs COMMAND with DISPLAY set to a fresh Xvfb of its own (a free
# display number taken by the server itself, so that sets of tests can run side by side), then
# stops the server. Its status is COMMAND's. E2E_DEPTH sets the screen's colour depth (24 unless
# told). -noreset: the server stays as it is when the last program leaves, ready for the next.
set -u
log=$(mktemp)
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 "1024x768x${E2E_DEPTH:-24}" -nolisten tcp -noreset 3>"$number" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$log" "$number"' EXIT
for _ in $(seq 300); do
  grep -q . "$number" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
grep -q . "$number" || { echo "Xvfb did not start:"; cat "$log"; exit 1; }
DISPLAY=":$(head -n 1 "$number")" "$@"
