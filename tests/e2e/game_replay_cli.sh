#!/usr/bin/env bash
# quiventa-replay from the command line: the recorded games give their golden traces, frame files
# hold 64,000 indices and the 768 DAC bytes, and bad arguments are refused.
set -u
build=$2
source=$(cd "$(dirname "$0")/../.." && pwd)
replay=$build/quiventa-replay
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build" || exit 1
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=$((failed + 1)); fi
}

for game in quit_resume:4660 idle_game:7 bot_game:2024; do
  name=${game%%:*}
  seed=${game##*:}
  "$replay" --seed "$seed" --keys "$source/tests/golden/$name.keys" --trace >"$work/$name.trace"
  check "$name replays to its golden trace" \
    "[ $? -eq 0 ] && diff -q '$source/tests/golden/$name.trace' '$work/$name.trace' >/dev/null"
done

"$replay" --seed 4660 --keys "$source/tests/golden/quit_resume.keys" \
  --frame 1 "$work/first.frame" --frame 19 "$work/last.frame" >"$work/plain.out"
check "frame files are 64,768 bytes" \
  "[ \$(stat -c %s '$work/first.frame') -eq 64768 ] && [ \$(stat -c %s '$work/last.frame') -eq 64768 ]"
check "frames differ as the game goes on" "! cmp -s '$work/first.frame' '$work/last.frame'"
check "without --trace only the game end is printed" \
  "[ \"\$(head -n 1 '$work/plain.out')\" = 'game over level 1 score 110' ] && ! grep -q '^step' '$work/plain.out' && ! grep -q '^high scores' '$work/plain.out'"
check "with --trace the table is printed each time it is shown" \
  "[ \$(grep -c '^high scores' '$work/quit_resume.trace') -eq 2 ] && grep -q '^row 1 name \"QUIT 1\" score 110 level 1\$' '$work/quit_resume.trace'"

echo "@0:S" >"$work/bad.keys"
"$replay" --seed 1 --keys "$work/bad.keys" >/dev/null 2>"$work/bad.err"
check "a bad key script is refused with status 2" "[ $? -eq 2 ] && grep -q '@0:S' '$work/bad.err'"
"$replay" --seed 70000 --keys "$work/bad.keys" >/dev/null 2>&1
check "a seed above 65535 is refused" "[ $? -eq 2 ]"
"$replay" --keys "$work/bad.keys" >/dev/null 2>&1
check "the seed is required" "[ $? -eq 2 ]"

# The recorded bot game is the bot's own: the tool records it again byte for byte, and a replay
# of that recording is the golden game.
"$replay" --seed 2024 --bot-keys "$work/bot.keys"
check "--bot-keys records the bot's game from seed 2024 as the golden key script" \
  "[ $? -eq 0 ] && cmp -s '$source/tests/golden/bot_game.keys' '$work/bot.keys'"
"$replay" --seed 2024 --bot-keys "$work/other.keys" --trace >/dev/null 2>&1
check "--bot-keys takes nothing but the seed" "[ $? -eq 2 ] && [ ! -e '$work/other.keys' ]"

[ "$failed" -eq 0 ] || exit 1
echo "all passed"
