#!/usr/bin/env bash
# What the programs do with the files a user names, case by case: FIFOs, /dev/zero through a
# link, directories, links, read-only files, a full file system and a device node (both only in a
# private mount namespace), standard output on /dev/full; and the exit status of every tool.
# Each case checks the status, the message, and that nothing but its own target changed.
set -u
game=$1
build=$2
res=$build/quiventa-res
replay=$build/quiventa-replay
mkres=$build/mkres
source=$(cd "$(dirname "$0")/../.." && pwd)
e2e_lib=$source/tests/e2e/lib
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The cases' files in one folder, the script's own records beside it.
mkdir "$work/files" && cd "$work/files" || exit 1
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
# The folder's state: every name with its kind, mode and content checksum (links: their target).
state() {
  find . -print0 | sort -z |
    while IFS= read -r -d '' f; do
      if [ -L "$f" ]; then echo "$f link $(readlink "$f")"
      elif [ -f "$f" ]; then echo "$f $(stat -c %a "$f") $(md5sum <"$f")"
      else echo "$f $(stat -c '%F %a %t %T' "$f")"; fi
    done
}
# run_case NAME STATUS MESSAGE COMMAND...: runs the command (never longer than 60 s: a FIFO
# read that blocked would fail here rather than hang) and checks its status, that standard
# error holds MESSAGE, and that the folder is as it was.
run_case() {
  local name=$1 status=$2 message=$3
  shift 3
  state >"$work/state.before"
  timeout 60 "$@" >"$work/case.out" 2>"$work/case.err"
  local got=$?
  state >"$work/state.after"
  check "$name: status $status" "[ $got -eq $status ]"
  check "$name: says \"$message\"" "grep -qF -- \"\$message\" '$work/case.err' || { cat '$work/case.err'; false; }"
  check "$name: nothing else changed" "diff '$work/state.before' '$work/state.after' >/dev/null"
}

cp "$build/quiventa.res" lib.res
"$res" extract lib.res MENUSCRN.PCX MENUSCRN.PCX
"$res" extract lib.res SPRITES.PCX SPRITES.PCX
mkfifo fifo
ln -s /dev/zero zero
mkdir folder
ln -s lib.res link.res
mkdir zero-data && ln -s /dev/zero zero-data/quiventa.res
cp lib.res protected.res && chmod 444 protected.res

# --- reads: quiventa-res on what is not a regular file
run_case "list of a FIFO" 1 "fifo is a FIFO, not a regular file" "$res" list fifo
run_case "list of /dev/zero through a link" 1 "zero is a character device, not a regular file" "$res" list zero
run_case "show of /dev/zero through a link" 1 "zero is a character device" \
  "$res" show zero MENUSCRN.PCX --mode 320x200 --png shown.png
run_case "extract from a directory" 1 "folder is a directory, not a regular file" \
  "$res" extract folder MENUSCRN.PCX out.pcx
run_case "pack of a FIFO" 1 "fifo is a FIFO, not a regular file" "$res" pack new.res MENUSCRN.PCX fifo
run_case "pack of a directory" 1 "folder is a directory, not a regular file" "$res" pack new.res folder
"$res" list link.res >/dev/null
check "list through a link to a library works" "[ $? -eq 0 ]"
"$res" list protected.res >/dev/null
check "list of a read-only library works" "[ $? -eq 0 ]"

# --- writes: extract, pack, show and mkres onto what must not be replaced
run_case "extract onto a read-only file" 1 "protected.res is write-protected: nothing written" \
  "$res" extract lib.res MENUSCRN.PCX protected.res
run_case "extract onto a directory" 1 "folder is a directory, not a regular file: nothing written" \
  "$res" extract lib.res MENUSCRN.PCX folder
run_case "extract onto a FIFO" 1 "fifo is a FIFO, not a regular file: nothing written" \
  "$res" extract lib.res MENUSCRN.PCX fifo
run_case "extract onto /dev/zero through a link" 1 "zero is a character device, not a regular file" \
  "$res" extract lib.res MENUSCRN.PCX zero
run_case "extract into a folder that is not there" 1 "absent/out.pcx: No such file or directory" \
  "$res" extract lib.res MENUSCRN.PCX absent/out.pcx
run_case "show's PNG onto a directory" 1 "folder is a directory" \
  "$res" show lib.res MENUSCRN.PCX --mode 320x200 --png folder
run_case "mkres onto a read-only library" 1 "protected.res is write-protected" "$mkres" protected.res
run_case "mkres --icon onto a directory" 1 "folder is a directory" "$mkres" --icon folder
run_case "mkres --icon at a size that is not a multiple of 64" 2 'cannot use argument "100"' \
  "$mkres" --icon icon.png 100
run_case "mkres with a PNG folder that cannot be made" 1 "cannot make the folder lib.res/png" \
  "$mkres" new.res --png lib.res/png
ln -s real.pcx out-link.pcx
"$res" extract lib.res SPRITES.PCX out-link.pcx
check "extract through a link writes the file it names and keeps the link" \
  "[ $? -eq 0 ] && [ -L out-link.pcx ] && cmp -s real.pcx SPRITES.PCX"
rm -f out-link.pcx real.pcx

# --- pack with its OUT forgotten
run_case "pack onto a PCX picture" 2 "MENUSCRN.PCX is a PCX picture, not a library: nothing written; the library comes first: quiventa-res pack [--strict] OUT.res IN.pcx..." \
  "$res" pack MENUSCRN.PCX SPRITES.PCX
run_case "pack onto one of its inputs" 2 "lib.res is also one of the pictures to pack" \
  "$res" pack lib.res MENUSCRN.PCX lib.res

# --- a full file system and a device node, only in a private mount namespace
if unshare -m true 2>/dev/null; then
  mkdir small
  run_case "mkres onto a full file system" 1 "No space left on device" \
    unshare -m sh -c 'mount -t tmpfs -o size=64k none small && exec "$0" small/new.res' "$mkres"
  run_case "extract onto a full file system" 1 "No space left on device" \
    unshare -m sh -c 'mount -t tmpfs -o size=16k none small && exec "$0" extract lib.res SPRITES.PCX small/s.pcx' "$res"
  run_case "extract onto a device node" 1 "small/null is a character device, not a regular file: nothing written" \
    unshare -m sh -c 'mount -t tmpfs none small && mknod small/null c 1 3 &&
      "$0" extract lib.res MENUSCRN.PCX small/null; s=$?; [ -c small/null ] || s=99; exit $s' "$res"
else
  echo "skipped: the full file system and the device node (unshare -m is not permitted here)"
fi

# --- standard output that cannot be written
"$res" list lib.res >/dev/full 2>full.err
check "list to /dev/full fails with the reason" \
  "[ $? -eq 1 ] && grep -q 'quiventa-res: cannot write standard output: No space left on device' full.err"
(cd "$build" && "$replay" --seed 4660 --keys "$source/tests/golden/quit_resume.keys" --trace) >/dev/full 2>full.err
check "a replay trace to /dev/full fails with the reason" \
  "[ $? -eq 1 ] && grep -q 'quiventa-replay: cannot write standard output: No space left on device' full.err"
for tool in "$res" "$replay" "$mkres"; do
  name=$(basename "$tool")
  "$tool" --help >help.out 2>help.err
  check "$name --help: usage on standard output, status 0" \
    "[ $? -eq 0 ] && grep -q '^usage: ' help.out && [ ! -s help.err ]"
  "$tool" --help >/dev/full 2>help.err
  check "$name --help to /dev/full: status 1, the reason given" \
    "[ $? -eq 1 ] && grep -q '^$name: cannot write standard output: No space left on device' help.err"
done
rm -f help.out help.err full.err

# --- bad arguments are named
"$res" list lib.res --bogus 2>bad.err
check "quiventa-res names a bad argument" "[ $? -eq 2 ] && grep -q 'cannot use argument \"--bogus\"' bad.err"
"$mkres" out.res --bogus 2>bad.err
check "mkres names a bad argument" "[ $? -eq 2 ] && grep -q 'cannot use argument \"--bogus\"' bad.err"
"$replay" --seed 1 --bogus 2>bad.err
check "quiventa-replay names a bad argument" "[ $? -eq 2 ] && grep -q 'cannot use argument \"--bogus\"' bad.err"
rm -f bad.err

# --- replay: frames that cannot be written or never come, key scripts that are no file
keys=$source/tests/golden/quit_resume.keys
(cd "$build" && "$replay" --seed 4660 --keys "$keys" --frame 100000 "$work/files/late.frame") >/dev/null 2>late.err
check "a frame at a step that never comes: status 2, named" \
  "[ $? -eq 2 ] && grep -q 'no frame written to $work/files/late.frame: the run ended after rising step 19, before step 100000' late.err && [ ! -e late.frame ]"
(cd "$build" && "$replay" --seed 4660 --keys "$keys" --frame 1 "$work/files/folder") >/dev/null 2>frame.err
check "a frame onto a directory: status 2, named" \
  "[ $? -eq 2 ] && grep -q 'folder is a directory' frame.err"
run_case "a key script that is a FIFO" 2 "fifo is a FIFO, not a regular file" \
  "$replay" --seed 1 --keys fifo
rm -f late.err frame.err

# --- the game's recordings: --record's file checked before anything is played, --play's file
# read without waiting; a start that never reaches a game (here: no display) replaces nothing
headless_game=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work"
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" "$game")
run_case "--record onto a FIFO" 2 "fifo is a FIFO, not a regular file: nothing written; nothing is played" \
  "${headless_game[@]}" --record fifo
run_case "--record onto /dev/zero through a link" 2 "zero is a character device, not a regular file" \
  "${headless_game[@]}" --record zero
run_case "--record onto a directory" 2 "folder is a directory, not a regular file" \
  "${headless_game[@]}" --record folder
run_case "--record onto a read-only file" 2 "protected.res is write-protected" \
  "${headless_game[@]}" --record protected.res
run_case "--record into a folder that is not there" 2 "absent/game.qvr: the folder $PWD/absent: No such file or directory" \
  "${headless_game[@]}" --record absent/game.qvr
run_case "--record onto the image library" 2 "is the image library being read" \
  "${headless_game[@]}" --data "$build" --record "$build/quiventa.res"
run_case "--play of a FIFO" 2 "cannot read the recording: fifo is a FIFO, not a regular file" \
  "${headless_game[@]}" --play fifo
run_case "--data with its library linked to /dev/zero" 2 "zero-data/quiventa.res is a character device, not a regular file" \
  "${headless_game[@]}" --data zero-data
printf 'QUIVENTA recording 2 quiventa\nkept\n' >kept.qvr
run_case "--record when the game never starts (no display)" 1 "" "${headless_game[@]}" --record kept.qvr
rm -f kept.qvr

# --- the game: settings and library that are no regular file; SIGTERM in a long library walk
mkdir -p config/quiventa
mkfifo config/quiventa/settings.conf
state >"$work/state.before"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$PWD/config" \
  timeout 60 "$game" >"$work/game.out" 2>"$work/game.err" </dev/null
status=$?
state >"$work/state.after"
check "a settings file that is a FIFO does not stop the start (no display: status 1)" "[ $status -eq 1 ]"
check "and is named, and left as it is" \
  "grep -q 'settings.conf is a FIFO, not a regular file; the defaults are used and the file is left as it is' '$work/game.err' && diff '$work/state.before' '$work/state.after' >/dev/null && [ -p config/quiventa/settings.conf ]"
rm -rf config

if command -v Xvfb >/dev/null; then
  # The game in a window loads system libraries (D-Bus, Mesa) that leave what looks like leaks to
  # the sanitizer build's leak check when SDL unloads them; memory errors are still checked, and
  # the unit tests check the same code for leaks headless.
  window_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  mkdir zerogame && ln -s /dev/zero zerogame/quiventa.res
  (cd zerogame && ASAN_OPTIONS=$window_asan XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" \
    SDL_AUDIODRIVER=dummy \
    timeout 60 bash "$e2e_lib/with_display.sh" "$game" >../game.out 2>../game.err)
  check "the game with quiventa.res linked to /dev/zero: status 2, the device named" \
    "[ $? -eq 2 ] && grep -q 'quiventa.res is a character device, not a regular file' game.err"
  # A library of 16 GiB of empty entries: walking it for the splash would take minutes.
  mkdir hugegame && truncate -s 16G hugegame/quiventa.res
  cat >walk.sh <<'SESSION'
cd hugegame || exit 1
"$1" >../game.out 2>../game.err &
pid=$!
# Waits until the game reads the library past its first entries, then sends SIGTERM.
for _ in $(seq 600); do
  fd=$(find /proc/$pid/fd -lname '*quiventa.res' 2>/dev/null | head -n 1)
  [ -n "$fd" ] && [ "$(awk '/^pos:/ {print $2}' "/proc/$pid/fdinfo/${fd##*/}" 2>/dev/null)" -gt 1048576 ] 2>/dev/null && break
  sleep 0.1
done
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; echo "still walking 10 s after SIGTERM"; exit 1; fi
wait "$pid"
SESSION
  ASAN_OPTIONS=$window_asan XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" \
    SDL_AUDIODRIVER=dummy timeout 120 bash "$e2e_lib/with_display.sh" bash walk.sh "$game"
  check "SIGTERM ends the game in a walk of a 16 GiB library: status 0" "[ $? -eq 0 ]"
else
  echo "skipped: the game's library cases (no Xvfb)"
fi

[ "$failed" -eq 0 ] || exit 1
echo "all passed"
