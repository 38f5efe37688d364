#!/usr/bin/env bash
# quiventa-res and mkres from the command line: the game's library taken apart and packed again
# byte for byte, shows in each mode, the refusals of pack, and wrong calls.
set -u
build=$2
res=$build/quiventa-res
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
# Sets byte `offset` of `file` to the hex value `byte`.
poke() { printf "\\x$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
# The 16-bit little-endian value at `offset` of `file`.
word() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }

# --- round trip of the game's own library
"$res" list "$build/quiventa.res" >game.list
check "list gives one line per picture of the game" "[ \$(wc -l <game.list) -eq 22 ]"
check "the splash is listed as 640x480 in four 1-bit planes" \
  "grep -q '^MIRANTEK.PCX .*640x480 at 0,0  planes 4  bits 1  version 5  palette block no\$' game.list"
check "the level pictures are listed as 320x400 with their palette block" \
  "[ \$(grep -c '^LEVEL[01][0-9].PCX .*320x400 at 0,0  planes 1  bits 8  version 5  palette block yes\$' game.list) -eq 10 ]"
mkdir pictures
names=$(cut -d' ' -f1 game.list)
extracted=0
for name in $names; do "$res" extract "$build/quiventa.res" "$name" "pictures/$name" && extracted=$((extracted + 1)); done
check "every entry can be extracted" "[ $extracted -eq 22 ]"
# shellcheck disable=SC2086
(cd pictures && "$res" pack ../again.res $names)
check "packing the extracted pictures gives the game's library byte for byte" \
  "cmp -s again.res '$build/quiventa.res'"
"$res" list again.res >again.list
check "and lists the same" "diff -q game.list again.list >/dev/null"

# --- show: what the screen holds, checked against the picture's own bytes
"$res" show again.res mirantek.pcx --mode 640x480 --png splash.png --raw splash.bin >splash.out
check "show of the 640x480 splash prints result 0 and succeeds" "[ $? -eq 0 ] && [ \"\$(cat splash.out)\" = 'result 0' ]"
check "its raw dump is 640x480 indices and the DAC" "[ \$(stat -c %s splash.bin) -eq 307968 ]"
check "its PNG is 640x480" "[ \"\$(od -An -tx1 -j16 -N8 splash.png | tr -d ' ')\" = 00000280000001e0 ]"
# The header palette's first colour, divided by 4, is DAC entry 0.
dac0=$(od -An -tu1 -j 16 -N 3 pictures/MIRANTEK.PCX | awk '{print int($1/4), int($2/4), int($3/4)}')
shown0=$(od -An -tu1 -j 307200 -N 3 splash.bin | awk '{print $1, $2, $3}')
check "the splash's header palette is in the DAC" "[ '$dac0' = '$shown0' ]"

"$res" show again.res LEVEL07.PCX --mode 320x400 --png level.png --raw level.bin >/dev/null
check "a 320x400 level picture fills 320x400 indices and the DAC" "[ \$(stat -c %s level.bin) -eq 128768 ]"
size=$(stat -c %s pictures/LEVEL07.PCX)
check "its DAC is the picture's palette block divided by 4" \
  "cmp -s <(tail -c 768 pictures/LEVEL07.PCX | od -An -v -tu1 -w1 | awk '{print int(\$1/4)}') \
          <(tail -c 768 level.bin | od -An -v -tu1 -w1 | awk '{print \$1}')"
# The picture's first line is also the page's first row: a stored first byte that is no run is
# the colour of pixel (0, 0).
check "the level picture's size in the header is 320x400" "[ \$(word pictures/LEVEL07.PCX 8) -eq 319 ] && [ \$(word pictures/LEVEL07.PCX 10) -eq 399 ]"
"$res" show again.res LEVEL07.PCX --mode 320x200 --png cut.png --raw cut.bin >/dev/null
check "in the 320x200 mode the same picture is cut to its top 200 rows" \
  "cmp -s <(head -c 64000 cut.bin) <(head -c 64000 level.bin)"
"$res" show again.res endgame1.pcx --mode 320x200 --flags 1 --png keep.png --raw keep.bin >/dev/null
"$res" show again.res highscrn.pcx --mode 320x200 --flags 1 --png keep2.png --raw keep2.bin >/dev/null
check "--flags 1 keeps the palette of the fresh mode" "cmp -s <(tail -c 768 keep.bin) <(tail -c 768 keep2.bin)"
"$res" show again.res NOPE.PCX --mode 320x200 --png none.png >none.out
check "a missing name prints result -2 with status 1" "[ $? -eq 1 ] && [ \"\$(cat none.out)\" = 'result -2' ]"

# --- pack refuses pictures the game cannot show, and writes nothing
cp pictures/NAMES.PCX good.pcx
refused() {  # what file message
  rm -f new.res
  cp again.res old.res
  "$res" pack new.res good.pcx "$2" 2>refusal.err
  local status=$?
  "$res" pack old.res good.pcx "$2" 2>/dev/null
  check "pack refuses $1" "[ $status -eq 1 ] && grep -qF -- \"$2: $3\" refusal.err && [ ! -e new.res ] \
    && cmp -s old.res again.res && [ -z \"\$(ls -A | grep '^\\.')\" ]"
}
cp good.pcx maker.pcx && poke maker.pcx 0 0B
refused "a wrong manufacturer byte" maker.pcx "not a PCX picture: the manufacturer byte is 0x0B, not 0x0A"
cp good.pcx planes.pcx && poke planes.pcx 65 03
refused "three planes of 8 bits" planes.pcx "unsupported variant: 3 plane(s) of 8 bit(s) per pixel"
cp pictures/MIRANTEK.PCX bits.pcx && poke bits.pcx 3 02
refused "four planes of 2 bits" bits.pcx "unsupported variant: 4 plane(s) of 2 bit(s) per pixel"
cp good.pcx big.pcx && poke big.pcx 10 90 && poke big.pcx 11 01
refused "a 256-colour picture taller than 400 lines" big.pcx \
  "too big: 320x401 at (0, 0) does not fit the 320x400 screen of 256-colour pictures"
cp pictures/MIRANTEK.PCX low.pcx && poke low.pcx 6 01 && poke low.pcx 10 E0
refused "a 16-colour picture that reaches below the 640x480 screen" low.pcx \
  "too big: 640x480 at (0, 1) does not fit the 640x480 screen of 16-colour pictures"
cp good.pcx ABCDEFGHIJ.PCXX
refused "a name of 14 characters" ABCDEFGHIJ.PCXX \
  "name too long: ABCDEFGHIJ.PCXX has 15 characters; a library entry name holds at most 13"

# --- extract --all, and what list and pack say of a library that lacks the game's pictures
"$res" extract "$build/quiventa.res" --all every >/dev/null 2>&1
check "extract --all writes each of the 22 pictures, as extract does one" \
  "[ \$(ls every | wc -l) -eq 22 ] && cmp -s every/LEVEL07.PCX pictures/LEVEL07.PCX"
(cd every && rm HELP2.PCX && cp NAMES.PCX NAMS.PCX && "$res" pack ../some.res ./*.PCX 2>../some.err)
check "pack of a library without HELP2.PCX and with NAMS.PCX warns of both and writes it" \
  "[ $? -eq 0 ] && [ -s some.res ] && grep -q 'warning: the game never shows a picture named NAMS.PCX' some.err \
   && grep -q \"would lack 1 of the game's pictures: HELP2.PCX\" some.err"
(cd every && "$res" pack --strict ../strict.res ./*.PCX 2>/dev/null)
check "pack --strict refuses them and writes nothing" "[ $? -eq 1 ] && [ ! -e strict.res ]"
"$res" list some.res >some.list
check "list names the picture the library lacks" \
  "[ \"\$(tail -n 1 some.list)\" = \"missing, of the game's pictures: HELP2.PCX\" ]"

# --- ImageMagick's PCX: its true-colour default is refused with the recipe that works
if [ -x /usr/bin/convert ]; then
  # 64000 colours: far more than a palette holds.
  /usr/bin/convert -size 320x200 gradient:red-blue \( -size 200x320 gradient:black-lime -rotate 90 \) \
    -compose plus -composite art.png
  /usr/bin/convert art.png RGB.PCX
  "$res" pack true.res RGB.PCX 2>true.err
  check "ImageMagick's default PCX is refused with the recipe" \
    "[ $? -eq 1 ] && grep -qF 'convert IN.png -type Palette -colors 256 OUT.pcx' true.err"
  /usr/bin/convert art.png -type Palette -colors 256 NAMES.PCX
  "$res" pack recipe.res NAMES.PCX 2>/dev/null
  check "the recipe's PCX is packed" "[ $? -eq 0 ] && [ -s recipe.res ]"
  "$res" show recipe.res NAMES.PCX --mode 320x200 --png recipe.png >recipe.out
  check "and shown by the game's display" "[ $? -eq 0 ] && [ \"\$(cat recipe.out)\" = 'result 0' ]"
else
  echo "skipped: ImageMagick is not installed"
fi

# --- wrong calls and help
"$res" --help >help.out 2>&1
check "--help shows the usage" "[ $? -eq 0 ] && grep -q '^usage: quiventa-res list FILE' help.out"
for call in "" "lists x.res" "list" "list a b" "extract again.res A" "pack out.res" \
  "pack -o.res good.pcx" "extract again.res NAMES.PCX --out" \
  "show again.res NAMES.PCX --png a.png" "show again.res NAMES.PCX --mode 320x240 --png a.png" \
  "show again.res NAMES.PCX --mode 320x200" "show again.res NAMES.PCX --mode 320x200 --png a.png --flags 65536" \
  "show again.res NAMES.PCX --mode 320x200 --png -a.png" "show again.res NAMES.PCX --mode 320x200 --png a.png --what 1"; do
  # shellcheck disable=SC2086
  "$res" $call >call.out 2>call.err
  check "\"quiventa-res $call\" is a wrong call" "[ $? -eq 2 ] && grep -q '^usage:' call.err"
done
check "no wrong call wrote a file" "[ ! -e a.png ] && [ ! -e -o.res ] && [ ! -e out.res ] && [ ! -e --out ]"

"$build/mkres" --help >mkres.out
check "mkres --help shows its usage and writes no file" "[ $? -eq 0 ] && grep -q '^usage: mkres' mkres.out && [ ! -e --help ]"
"$build/mkres" -o 2>/dev/null
check "mkres refuses a first argument that starts with '-'" "[ $? -eq 2 ] && [ ! -e -o ]"
"$build/mkres" lib.res --png 2>/dev/null
check "mkres refuses --png without a directory" "[ $? -eq 2 ] && [ ! -e lib.res ]"

[ "$failed" -eq 0 ] || exit 1
echo "all passed"
