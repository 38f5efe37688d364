#!/usr/bin/env bash
# F12 saves the picture as the window shows it (its 4:3 area, sharp) as a PNG into the folder of
# the screenshots setting, named by date and time; the key never reaches the game.
set -u
source "$(dirname "$0")/lib/window_session.sh"
e2e_setup "$@"
settings "screenshots = $work/shots"

run_session <<'SESSION'
skip_opening
press_and_await s '^poll ' || exit 1
press x Left Up
press_and_await Escape '^wait ' || exit 1
press F12
await_state '^screenshot ' || exit 1
# Taken at the quit box, which waits for Y or N: F12 reaching it would make a new key wait.
import -window "$window" "$out/window.png"
press F12
await_state '^screenshot ' || exit 1
press_and_await n '^(poll|wait) ' || exit 1
grep -E '^(screenshot|wait|poll) ' "$out/state" | tail -n 4 | cut -d' ' -f1 >"$out/order"
kill -TERM "$pid"
wait_exit "the window was closed"
SESSION

failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
shots=("$work"/shots/quiventa-*.png)
check "each F12 saved a picture, named by date and time" \
  "[ ${#shots[@]} -eq 2 ] && [[ \$(basename '${shots[0]}') =~ ^quiventa-[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}(_2)?\\.png\$ ]]"
check "the picture is the window's 4:3 picture, pixel for pixel" \
  "[ \"\$(compare -metric AE '${shots[0]}' '$work/window.png' /dev/null 2>&1)\" = 0 ]"
check "the picture is 4:3" "[ \"\$(identify -format '%wx%h' '${shots[0]}')\" = 960x720 ]"
check "F12 never reached the game: the quit box took only N" \
  "[ \"\$(tr '\\n' ' ' <'$work/order')\" = 'wait screenshot screenshot poll ' ]"
[ "$failed" -eq 0 ] || exit 1
echo "all passed"
