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

# fnv1a32 < TEXT: the check a recording's end line gives all that comes before " check ".
fnv1a32() {
  local h=2166136261 byte
  for byte in $(od -An -tu1 -v); do h=$(((h ^ byte) * 16777619 & 0xffffffff)); done
  printf '%08x\n' "$h"
}
# Recordings in place of --seed and --keys; damaged ones and those of other versions refused.
version=$("$build/quiventa" --version | cut -d' ' -f2)
# The game is left by the player (Q at the menu) long before the latest end a recording may give.
{
  echo "QUIVENTA recording 2 quiventa $version"
  body=$(printf 'seed 4660\nopening whole\n'; tr -s ' \n' '\n\n' <"$source/tests/golden/quit_resume.keys" | grep .)
  body=$(printf '%s\nend left poll 6134400 retrace 6134400 keys %d' "$body" \
    "$(($(printf '%s\n' "$body" | wc -l) - 2))")
  printf '%s check %s\n' "$body" "$(printf '%s' "$body" | fnv1a32)"
} >"$work/game.qvr"
"$replay" --recording "$work/game.qvr" --trace >"$work/recorded.trace"
check "a recording replays to the golden trace of its keys" \
  "[ $? -eq 0 ] && diff -q '$source/tests/golden/quit_resume.trace' '$work/recorded.trace' >/dev/null"
sed 's/^@100:Esc$/@101:Esc/' "$work/game.qvr" >"$work/damaged.qvr"
"$replay" --recording "$work/damaged.qvr" >/dev/null 2>"$work/damaged.err"
check "a damaged recording is refused with its message" \
  "[ $? -eq 2 ] && grep -q 'damaged' '$work/damaged.err'"
sed '1s/.*/QUIVENTA recording 3 quiventa 9.0.0/' "$work/game.qvr" >"$work/future.qvr"
"$replay" --recording "$work/future.qvr" >/dev/null 2>"$work/future.err"
check "a recording of a future version is refused with its message" \
  "[ $? -eq 2 ] && grep -q 'newer version' '$work/future.err'"
"$build/quiventa" --play "$work/future.qvr" >/dev/null 2>"$work/play.err"
check "the game refuses to play it too, before opening a window" \
  "[ $? -eq 2 ] && grep -q 'newer version' '$work/play.err'"
"$replay" --recording "$work/game.qvr" --seed 1 >/dev/null 2>&1
check "a recording takes no --seed" "[ $? -eq 2 ]"

# The GIF of a replay: the size asked, every delay long enough for a browser to keep, a new
# file's mode from the umask; steps it lacks refused without a file left behind.
(umask 022 && "$replay" --seed 4660 --keys "$source/tests/golden/quit_resume.keys" \
  --gif "$work/game.gif" --from 2 --to 10 --scale 2 >/dev/null)
check "--gif writes an animated GIF at the scale asked" \
  "[ $? -eq 0 ] && [ \"\$(identify -format '%W x %H\\n' '$work/game.gif' | head -n 1)\" = '640 x 400' ] && [ \$(identify '$work/game.gif' | wc -l) -gt 10 ]"
check "each frame is shown at least 2/100 s" \
  "! identify -format '%T\\n' '$work/game.gif' | grep -qx '[01]'"
check "a new GIF is mode 0644 under umask 022" "[ \$(stat -c %a '$work/game.gif') = 644 ]"
"$replay" --seed 4660 --keys "$source/tests/golden/quit_resume.keys" \
  --gif "$work/wide.gif" --from 2 --to 10 --aspect 4:3 >/dev/null
check "--aspect 4:3 gives the window's 640x480" \
  "[ $? -eq 0 ] && [ \"\$(identify -format '%W x %H\\n' '$work/wide.gif' | head -n 1)\" = '640 x 480' ]"
"$replay" --seed 4660 --keys "$source/tests/golden/quit_resume.keys" --gif "$work/none.gif" \
  --from 100000 >/dev/null 2>"$work/gif.err"
check "steps the replay lacks are refused" "[ $? -eq 2 ] && [ ! -e '$work/none.gif' ]"
while IFS='|' read -r option value message; do
  "$replay" --seed 4660 --keys "$source/tests/golden/quit_resume.keys" --gif "$work/bad.gif" \
    "$option" "$value" >/dev/null 2>"$work/bad.err"
  check "$option $value is refused with its range" \
    "[ $? -eq 2 ] && grep -qxF -- 'quiventa-replay: $message' '$work/bad.err' && [ ! -e '$work/bad.gif' ]"
done <<'CASES'
--scale|0|--scale takes a whole number from 1 to 16, not "0"
--scale|17|--scale takes a whole number from 1 to 16, not "17"
--scale|2x|--scale takes a whole number from 1 to 16, not "2x"
--from|0|--from takes a rising step from 1, not "0"
--to|-3|--to takes a rising step from 1, not "-3"
--aspect|16:9|--aspect takes exact or 4:3, not "16:9"
CASES

# Outputs that may not be replaced, refused before the replay runs with status 2 and the path and
# what it is named; the files the run reads, and the refused outputs, stay as they were.
mkdir "$work/gifs" && cd "$work/gifs" || exit 1
cp "$build/quiventa.res" "$work/game.qvr" "$source/tests/golden/quit_resume.keys" .
mkdir folder.gif
mkfifo fifo.gif
echo kept >kept.gif && chmod 444 kept.gif
ln -s game.qvr link.gif
seen() {
  md5sum quiventa.res game.qvr quit_resume.keys kept.gif
  stat -c '%n %F %a %t %T' folder.gif fifo.gif kept.gif link.gif /dev/null
  ls -A
}
seen >"$work/seen.before"
while IFS='|' read -r name message args; do
  eval "set -- $args"
  timeout 60 "$replay" "$@" >/dev/null 2>"$work/refused.err"
  check "--gif onto $name: status 2, named" \
    "[ $? -eq 2 ] && grep -qF -- 'quiventa-replay: $message' '$work/refused.err'"
done <<'CASES'
a directory|folder.gif is a directory, not a regular file|--recording game.qvr --gif folder.gif
a FIFO|fifo.gif is a FIFO, not a regular file|--recording game.qvr --gif fifo.gif
a device|/dev/null is a character device, not a regular file|--recording game.qvr --gif /dev/null
a write-protected file|kept.gif is write-protected|--recording game.qvr --gif kept.gif
the recording|game.qvr is the recording being read (game.qvr)|--recording game.qvr --gif game.qvr
a link to the recording|link.gif is the recording being read (game.qvr)|--recording game.qvr --gif link.gif
the key script|quit_resume.keys is the key script being read|--seed 4660 --keys quit_resume.keys --gif quit_resume.keys
the image library|quiventa.res is the image library being read|--recording game.qvr --gif quiventa.res
a --frame file|--gif same.gif and --frame 3 same.gif are the same file|--recording game.qvr --gif same.gif --frame 3 same.gif
a missing folder|cannot write missing/out.gif: the folder missing: No such file or directory|--recording game.qvr --gif missing/out.gif
CASES
seen >"$work/seen.after"
check "and nothing read or refused changed, nothing was created" \
  "diff '$work/seen.before' '$work/seen.after' >/dev/null && [ -c /dev/null ]"

# A link stays a link, its target getting the whole GIF.
echo old >target.gif && ln -s target.gif to.gif
"$replay" --seed 4660 --keys quit_resume.keys --gif to.gif --from 2 --to 4 >/dev/null &&
  "$replay" --seed 4660 --keys quit_resume.keys --gif direct.gif --from 2 --to 4 >/dev/null
check "a GIF onto a link replaces the link's target, whole" \
  "[ $? -eq 0 ] && [ -L to.gif ] && cmp -s target.gif direct.gif"
cd "$build" || exit 1

# The game's command line: usage, version, refusals.
"$build/quiventa" --help >"$work/help.out"
check "quiventa --help prints the usage with status 0" "[ $? -eq 0 ] && grep -q -- '--record FILE' '$work/help.out'"
"$build/quiventa" --bogus >/dev/null 2>"$work/bogus.err"
check "an unknown option gets the usage and status 2" "[ $? -eq 2 ] && grep -q '^usage: quiventa' '$work/bogus.err'"
"$build/quiventa" --data "$work" >/dev/null 2>"$work/data.err"
check "--data without quiventa.res is refused with the reason" \
  "[ $? -eq 2 ] && grep -q 'holds no usable quiventa.res: cannot open .*quiventa.res: No such file' '$work/data.err'"

[ "$failed" -eq 0 ] || exit 1
echo "all passed"
